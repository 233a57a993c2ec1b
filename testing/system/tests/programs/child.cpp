// Downloads the named files from the server of the INI file, and tells its parent in one tree of messages.
#include <span>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/curl/curl_downloader.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/msg_creator.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

namespace {

MSG_DECLARE(WSAMPLE_SUMMARY, 130001, "Asked for %1!d! files", int);
MSG_DECLARE(ISAMPLE_FILE, 130002, "%1!s! gave %2!d!", std::string, int);
const MSG_ID_REGISTRAR g_registrar{msg_create_WSAMPLE_SUMMARY, msg_create_ISAMPLE_FILE};

int run(int argc, const char** argv) {
    MSG_DISPLAY::set_ipc_mode();
    CURL_DOWNLOADER downloader(cfg_get_value("sample_server").c_str(), false, 10);
    const std::unique_ptr<MSG_POST> summary = msg_create_WSAMPLE_SUMMARY(argc - 1);
    for (const char* name : std::span(argv + 1, argv + argc)) {
        const auto status = static_cast<int>(downloader.download_one_file(name, name, "", nullptr));
        summary->add_msg(msg_create_ISAMPLE_FILE(name, status).release());
    }
    summary->post();
    return 0;
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run);
}
