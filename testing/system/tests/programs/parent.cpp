// Runs the child of the INI file, and takes its messages through the message database and a segment file.
#include <fstream>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"
#include "trelk/nuk/pdb/pdb_io.h"

namespace {

constexpr const char* MESSAGE_FILE = "top.fetch.zmsg";
constexpr uint32_t CHUNK_SIZE = 1 << 16;

bool run_child() {
    MSG_SCOPED_REPORT step;
    step.set_report_file(FIO_PATH(MESSAGE_FILE));
    THR_PROCESS_EXIT_CODE exit;
    return IPC_COMMAND().run(cfg_get_value("sample_command"), "", false, &exit) && exit.exit_code == 0;
}

void transfer_message(PDB_BASE_SEGMENT& segment, void*& root) {
    segment.xfr_ptr(root, *MSG_POST::pdb_thunk());
}

std::unique_ptr<MSG_POST> through_a_segment(MSG_POST* message) {
    PDB_ARCHIVE archive("./top.");
    void* root = message;
    pdb_write_ptr(archive, "messages", ".odb", transfer_message, root, CHUNK_SIZE, PDB_NO_COMPRESSION,
                  CLW_ZLIB_COMPRESSION);
    root = nullptr;
    pdb_read_ptr(archive, "messages", ".odb", transfer_message, root);
    return std::unique_ptr<MSG_POST>(static_cast<MSG_POST*>(root));
}

void describe(std::ostream& out, const MSG_POST& message, const std::string& indent) {
    out << indent << message.get_id() << ' ' << message.get_msg_text() << '\n';
    for (const MSG_POST* detail : message.sub_messages()) {
        describe(out, *detail, indent + "  ");
    }
}

int run(int /*argc*/, const char** /*argv*/) {
    MSG_REPORT_FILE database(MESSAGE_FILE);
    if (!run_child() || !database.read_messages()) {
        return 1;
    }
    std::ofstream out("read_back.txt");
    for (auto message = database.begin_messages(); message != database.end_messages(); ++message) {
        describe(out, *through_a_segment(*message), "");
    }
    return 0;
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run);
}
