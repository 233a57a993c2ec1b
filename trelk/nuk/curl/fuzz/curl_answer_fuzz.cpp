// Answers of an HTTP server as the downloader judges them: the status line, the header lines and Content-Range above
// all, for a destination that already holds the first bytes of its file. The first input byte says how many it holds;
// the rest is the whole answer, sent by a server on a loopback port. Whatever the answer, the destination may only
// grow, and what it held must stay.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/curl/curl_downloader.h"

namespace {

FUZZ_LOOPBACK_SERVER* g_server = nullptr;

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    g_server = new FUZZ_LOOPBACK_SERVER;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::string FILE_TEXT = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string before = FILE_TEXT.substr(0, data[0] % (FILE_TEXT.size() + 1));
    const std::string destination =
        fuzz_write_file("file", {reinterpret_cast<const uint8_t*>(before.data()), before.size()});
    g_server->answer(fuzz_text(data + 1, size - 1));

    static CURL_DOWNLOADER downloader(g_server->url().c_str(), false, 10);
    CURL_PROGRESS_DATA record;
    const long result = downloader.download_one_file("file", destination, "", &record);
    (void)curl_status_means_whole(result);
    const std::string after = contents_of(destination);
    fuzz_require_same("the bytes the destination held before and after", after.substr(0, before.size()), before);
    return 0;
}
