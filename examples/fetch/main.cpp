// Downloads files in parallel, resumes them and checks their digests: a sample of CURL_DOWNLOADER.
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "examples/fetch/fetch_options.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/curl/curl_downloader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_descriptor_query.h"
#include "trelk/nuk/osi/osi_file_io.h"

namespace {

constexpr long CONNECT_TIMEOUT_SECONDS = 30;
constexpr int REDRAW_MILLISECONDS = 100;
constexpr int BAR_WIDTH = 30;
constexpr int PARTIAL_CONTENT = 206;
constexpr int NOTHING_LEFT = 416;
// The downloader's result for a good answer that gives no total, with libcurl's codes for a resume that went wrong and
// for a file left short.
constexpr const char* NO_TOTAL = "The server did not say how long the file is";
constexpr int BAD_RESUME = 36;
constexpr int PARTIAL_FILE = 18;

struct DOWNLOAD {
    std::string url;
    std::string name;
    std::string path;   // absolute, so that no file asks for the working directory again
    std::string shown;  // as the user gave it
    bool existed = false;
    int64_t bytes_before = 0;  // of a regular file only: a directory's size is no part of a download
    CURL_PROGRESS_DATA progress{};
};

// The directory in which the files go, made absolute once for the whole run.
std::string absolute_directory(const std::string& directory) {
    if (directory.starts_with('/')) {
        return directory;
    }
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    if (error) {
        throw std::invalid_argument("cannot tell the working directory: " + error.message());
    }
    return directory == "." ? here : here + '/' + directory;
}

// Refuses two URLs with one name before it looks at any file.
std::vector<DOWNLOAD> plan_downloads(const FETCH_OPTIONS& options) {
    std::vector<DOWNLOAD> downloads(options.urls.size());
    std::unordered_set<std::string_view> names;
    names.reserve(options.urls.size());
    for (size_t i = 0; i < downloads.size(); ++i) {
        DOWNLOAD& download = downloads[i];
        download.url = options.urls[i];
        download.name = file_name_of(download.url);
        if (!names.insert(download.name).second) {
            throw std::invalid_argument("two URLs would both be saved as " + download.name);
        }
    }
    const std::string directory = absolute_directory(options.directory);
    const std::string shown_directory = options.directory == "." ? "" : options.directory + '/';
    for (DOWNLOAD& download : downloads) {
        download.path = directory + '/' + download.name;
        download.shown = shown_directory + download.name;
        struct stat status {};
        download.existed = FIO_FILE_SYSTEM::status(download.path, &status);
        download.bytes_before = download.existed && S_ISREG(status.st_mode) ? status.st_size : 0;
    }
    if (!FIO_FILE_SYSTEM::create(directory)) {
        throw std::invalid_argument("cannot create the directory " + options.directory);
    }
    return downloads;
}

// Runs on a worker thread while the main thread draws.
int note_progress(void* record, int64_t total, int64_t /*downloaded*/, int64_t /*upload_total*/, int64_t /*uploaded*/) {
    std::atomic_ref(static_cast<CURL_PROGRESS_DATA*>(record)->total_bytes) = total;
    return 0;
}

// The bar shows what the destination holds, not what arrived: an error page or a refused range fills none of it.
void draw_bar(const DOWNLOAD& download) {
    struct stat status {};
    const int64_t held =
        FIO_FILE_SYSTEM::status(download.path, &status) && S_ISREG(status.st_mode) ? status.st_size : 0;
    const int64_t total = std::atomic_ref(download.progress.total_bytes);
    const double expected = static_cast<double>(download.bytes_before + total);
    const auto done = static_cast<double>(held);
    const double share = total > 0 ? std::min(done / expected, 1.0) : 0;
    const std::string bar(static_cast<size_t>(share * BAR_WIDTH), '#');
    fmt::print("{:24.24} [{:{}}] {:3.0f}% {:8.1f} MB\n", download.name, bar, BAR_WIDTH, share * 100, done / 1e6);
}

void draw_until_complete(const CURL_DOWNLOADER& downloader, const std::vector<DOWNLOAD>& downloads) {
    while (!downloader.downloads_complete()) {
        std::ranges::for_each(downloads, draw_bar);
        std::fflush(stdout);
        thr_msleep(REDRAW_MILLISECONDS);
        fmt::print("\033[{}A\033[J", downloads.size());  // back up, and erase the bars
    }
}

// Empty for a file that is whole.
std::string transfer_fault(const DOWNLOAD& download) {
    const CURL_PROGRESS_DATA& progress = download.progress;
    if (progress.curl_code == -1) {
        // The downloader names the destination as it was given to it, which is absolute here.
        std::string reason = progress.error_text;
        if (const std::string given = "cannot write " + download.path; reason.starts_with(given)) {
            reason.replace(0, given.size(), "cannot write " + download.shown);
        }
        return reason.empty() ? "cannot write " + download.shown : reason;
    }
    if (progress.curl_code != 0) {
        return fmt::format("{} (code {})", progress.error_text, progress.curl_code);
    }
    return curl_status_means_whole(progress.http_code) ? "" : fmt::format("the server answered {}", progress.http_code);
}

std::string digest_fault(const DOWNLOAD& download, const std::map<std::string, std::string>& digests) {
    const auto expected = digests.find(download.name);
    if (expected == digests.end()) {
        return "no digest is listed for it";
    }
    std::vystra_ifstream file(download.path, std::ios::binary);
    std::string actual;
    KTL_MD5(file).hex_digest(&actual);
    return actual == expected->second ? "" : "its MD5 digest is wrong; delete the file to fetch it afresh";
}

// A good answer that ended with the file as long as it then was, but gave no total that the file could be held to: an
// answer that nothing is left (416) or a range that reached the end (206), both without a total. The file may be
// whole; the transfer cannot say.
bool untold_length(const DOWNLOAD& download) {
    const CURL_PROGRESS_DATA& progress = download.progress;
    const bool unsaid = std::string_view(progress.error_text) == NO_TOTAL;
    return unsaid && ((progress.http_code == NOTHING_LEFT && progress.curl_code == BAD_RESUME) ||
                      (progress.http_code == PARTIAL_CONTENT && progress.curl_code == PARTIAL_FILE));
}

// What a whole file's line says of the run that made it so.
std::string how_whole(const DOWNLOAD& download) {
    if (download.bytes_before == 0) {
        return "complete";
    }
    if (download.progress.http_code == PARTIAL_CONTENT) {
        return fmt::format("complete, resumed at byte {}", download.bytes_before);
    }
    return "already complete";
}

// A transfer that failed leaves no empty file where there was none. The file is removed under its lock, and only
// while its name still leads to it, so that a run which has begun to write it meanwhile keeps it.
void remove_if_left_empty(const DOWNLOAD& download) {
    if (download.existed || download.progress.curl_code == -1) {
        return;  // there before, or never opened: not this run's
    }
    const OSI_DESCRIPTOR file(open(download.path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat named {};
    if (file && osi_lock_open_file(file.get(), std::chrono::milliseconds(0)) && fstat(file.get(), &opened) == 0 &&
        opened.st_size == 0 && lstat(download.path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev) {
        unlink(download.path.c_str());
    }
}

// "[user[:password]@]host[:port]" with a host and, if given, a port from 1 to 65535; anything else is refused rather
// than taken for no proxy at all.
CURL_PROXY_INFO proxy_of(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    CURL_PROXY_INFO proxy = CURL_PROXY_INFO::from_string(text);
    const std::string& port = proxy.get_proxy_port();
    int number = 0;
    const bool port_read =
        std::from_chars(port.data(), port.data() + port.size(), number).ptr == port.data() + port.size();
    const std::string& host = proxy.get_proxy_host();
    if (host.empty() || host.find_first_of(":/ ") != std::string::npos || !port_read || number < 1 || number > 65535) {
        // The text may hold a password: it is not repeated.
        throw std::invalid_argument("--proxy needs [user[:password]@]host[:port], with a port from 1 to 65535");
    }
    return proxy;
}

bool fetch(const FETCH_OPTIONS& options) {
    const bool check_digests = !options.digest_file.empty();
    const auto digests = check_digests ? read_digests(options.digest_file) : std::map<std::string, std::string>();
    const CURL_PROXY_INFO proxy = proxy_of(options.proxy);
    std::vector<DOWNLOAD> downloads = plan_downloads(options);

    CURL_DOWNLOADER downloader("", proxy, false, CONNECT_TIMEOUT_SECONDS);
    if (!downloader.loaded()) {
        const std::string& reason = downloader.get_load_error();
        fmt::print(stderr, "fetch_example: {}\n", reason.empty() ? "common/misc/cacert.pem is missing" : reason);
        return false;
    }
    downloader.set_progress_callback(note_progress);
    for (DOWNLOAD& download : downloads) {
        downloader.add_file(download.url, download.path, &download.progress);
    }
    // With standard output on a terminal, a bar a file while they run; elsewhere, a line a file once they are done.
    const bool on_terminal = osi_descriptor_is_terminal(STDOUT_FILENO);
    downloader.download_files(options.jobs, !on_terminal);
    draw_until_complete(downloader, downloads);

    bool all_whole = true;
    for (const DOWNLOAD& download : downloads) {
        std::string fault = transfer_fault(download);
        std::string note;
        if (check_digests && untold_length(download)) {
            // Only the digest can tell. One that does not match may be that of a file not yet whole.
            note = " (the server did not say how long the file is)";
            if (const std::string digest = digest_fault(download, digests); !digest.empty()) {
                fault += ", and " + (digest.starts_with("its MD5") ? "its MD5 digest does not match" : digest);
            } else {
                fault.clear();
            }
        } else if (fault.empty() && check_digests) {
            fault = digest_fault(download, digests);
        }
        if (fault.empty()) {
            fmt::print("{}: {}{}{}\n", download.name, how_whole(download), check_digests ? ", digest verified" : "",
                       note);
        } else {
            std::fflush(stdout);
            remove_if_left_empty(download);
            fmt::print(stderr, "{}: failed: {}\n", download.name, fault);
            all_whole = false;
        }
    }
    return all_whole;
}

int run(int argc, const char** argv) {
    try {
        const FETCH_OPTIONS options = parse_options(argc, argv);
        if (options.help) {
            fmt::print("{}", FETCH_USAGE);
            return 0;
        }
        return fetch(options) ? 0 : 1;
    } catch (const std::invalid_argument& complaint) {
        fmt::print(stderr, "fetch_example: {}\nTry 'fetch_example --help'.\n", complaint.what());
        return 1;
    }
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run);
}
