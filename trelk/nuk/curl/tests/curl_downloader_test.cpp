#include "trelk/nuk/curl/curl_downloader.h"

#include <gmock/gmock.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/random_bytes.h"
#include "testing/wait_until.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"
#include "trelk/nuk/osi/osi_lock_file.h"

namespace {

using namespace brenvox_testing;
using namespace std::string_literals;
using testing::HasSubstr;

const std::string TRUE_FILE = "abcdef";

// The file holds what it held before and then, if anything, only the true bytes that follow them.
bool grew_only_by_true_bytes(const std::string& before, const std::string& after) {
    return after == before || (after.starts_with(before) && TRUE_FILE.starts_with(after));
}

// A transfer on a thread of its own, of a file that the server sends slowly.
class SLOW_TRANSFER {
public:
    SLOW_TRANSFER(CURL_DOWNLOADER& downloader, const std::string& url, const std::string& destination)
        : m_destination(destination), m_thread([&downloader, this, url, destination] {
              m_result = downloader.download_one_file(url, destination, "", nullptr);
              m_ended = true;
          }) {}

    // Waits until it has written to its file; false when it ended first.
    [[nodiscard]] bool has_begun() const {
        return wait_until([&] {
                   return m_ended || (file_exists(m_destination) && std::filesystem::file_size(m_destination) > 0);
               }) &&
               !m_ended;
    }
    bool has_ended() const { return m_ended; }
    // Waits for the end.
    std::optional<long> result() {
        m_thread.join();
        return m_result;
    }

private:
    std::string m_destination;
    std::optional<long> m_result;
    std::atomic<bool> m_ended = false;
    std::jthread m_thread;  // last, since it uses the others
};

TEST(CurlDownloader, ReportsEveryBadAnswerAndWritesOnlyTrueBytes) {
    const struct {
        const char* before;
        const char* answer;  // see scripted_server.py
        long result;
        int curl_code;
        const char* after;
    } cases[] = {
        {"", "body=abcdef", 200, 0, "abcdef"},
        {"abc", "status=206&body=def&Content-Range=bytes+3-5/6", 206, 0, "abcdef"},
        {"abcdef", "status=416&body=page&Content-Range=bytes+*/6", 416, 0, "abcdef"},
        {"abcdef", "body=abcdef", 200, 0, "abcdef"},
        {"", "status=302&body=moved&Location=/answer?body=abcdef", 200, 0, "abcdef"},
        {"", "status=404&body=page", 404, 0, ""},
        {"abc", "status=500", 500, 0, "abc"},
        {"", "body=abc&length=6", -1, 18, "abc"},
        {"ab", "body=abcdef", -1, 33, "ab"},
        {"ab", "status=200", -1, 33, "ab"},
        {"ab", "status=206&body=ef&Content-Range=bytes+4-5/6", -1, 33, "ab"},
        {"", "status=206&body=def&Content-Range=bytes+3-5/6", -1, 33, ""},
        {"ab", "status=206&body=c&Content-Range=bytes+2-2/6", -1, 18, "abc"},
        {"abcdefg", "status=416&Content-Range=bytes+*/6", -1, 36, "abcdefg"},
        {"", "status=416", -1, 36, ""},
        {"abcdef", "status=416", -1, 36, "abcdef"},
        {"", "framing=close&body=abcdef", 200, 0, "abcdef"},
        {"", "framing=chunked&body=abcdef&trailer=Content-Length:+2", 200, 0, "abcdef"},
        {"", "framing=chunked&body=abcdef&length=4", -1, 8, "abcd"},
        // Bodies that run past their range.
        {"abc", "status=206&framing=close&body=defXYZ&Content-Range=bytes+3-5/6", -1, 8, "abcdef"},
        {"abc", "status=206&framing=chunked&body=defXYZ&Content-Range=bytes+3-5/6", -1, 8, "abcdef"},
        {"abc", "status=206&body=abcdef&Content-Range=bytes+3-5/6", -1, 8, "abc"},
        {"abc", "status=206&body=defX&Content-Range=bytes+3-6/6", -1, 8, "abc"},
        // Ranges that are open or lack a total.
        {"ab", "status=206&body=cd&Content-Range=bytes+2-3/*", -1, 18, "abcd"},
        {"abc", "status=206&body=def&Content-Range=bytes+3-5/*", -1, 18, "abcdef"},
        {"abc", "status=206&body=def&Content-Range=bytes+3-/6", -1, 33, "abc"},
        {"abc", "status=206&body=def&Content-Range=bytes+*/6", -1, 33, "abc"},
        // Numbers too large to be read are not read as some other number.
        {"", "status=206&body=abcdef&Content-Range=bytes+9223372036854775808-5/6", -1, 33, ""},
        // Headers that say two things.
        {"", "body=abcdef&Content-Length=5", -1, 8, ""},
        {"abc", "status=206&body=def&Content-Range=bytes+3-5/6&Content-Range=bytes+0-5/6", -1, 33, "abc"},
        // A trailer is no header of the answer.
        {"abc", "status=206&framing=chunked&body=def&Content-Range=bytes+3-5/6&trailer=Content-Range:+bytes+0-0/1", 206,
         0, "abcdef"},
    };
    const SCRIPTED_SERVER server;
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    for (const auto& [before, answer, result, curl_code, after] : cases) {
        SCOPED_TRACE(answer);
        write_file("file", before);
        CURL_PROGRESS_DATA record;
        EXPECT_EQ(downloader.download_one_file(std::string("answer?") + answer, "file", "", &record), result);
        EXPECT_EQ(record.curl_code, curl_code);
        EXPECT_EQ(record.error_text[0] != '\0', curl_code != 0);
        const std::string now = read_file("file");
        EXPECT_EQ(now, after);
        EXPECT_TRUE(grew_only_by_true_bytes(before, now)) << now;
        EXPECT_TRUE(!curl_status_means_whole(result) || now == TRUE_FILE) << now;
    }
}

TEST(CurlDownloader, ASoundServerCompletesWhatAHostileOneBegan) {
    const SCRIPTED_SERVER hostile;
    const NGINX sound;
    write_file(sound.root() / "file", TRUE_FILE);
    write_file("file", "abc");
    CURL_DOWNLOADER from_hostile(hostile.url().c_str(), false, 10);
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(from_hostile.download_one_file(
                      "answer?status=206&framing=close&body=defXYZ&Content-Range=bytes+3-5/6", "file", "", nullptr),
                  -1);
    }
    EXPECT_EQ(read_file("file"), TRUE_FILE);
    write_file("file", "abc");
    EXPECT_EQ(
        from_hostile.download_one_file("answer?status=206&body=abcdef&Content-Range=bytes+3-5/6", "file", "", nullptr),
        -1);

    CURL_DOWNLOADER from_sound(sound.url().c_str(), false, 10);
    EXPECT_EQ(from_sound.download_one_file("file", "file", "", nullptr), 206);
    EXPECT_EQ(from_sound.download_one_file("file", "file", "", nullptr), 416);
    EXPECT_EQ(read_file("file"), TRUE_FILE);

    // Through a link, the file that it names is resumed, and the link stays.
    write_file("target", "abc");
    std::filesystem::create_symlink("target", "link");
    EXPECT_EQ(from_sound.download_one_file("file", "link", "", nullptr), 206);
    EXPECT_EQ(read_file("target"), TRUE_FILE);
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
}

TEST(CurlDownloader, AFullDiskOrAnAbortIsAFailure) {
    const NGINX server;
    write_file(server.root() / "small", "fails only at the last flush");
    write_file(server.root() / "large", random_bytes(3'000'000));
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    CURL_PROGRESS_DATA record;
    EXPECT_EQ(downloader.download_one_file("small", "no/such/directory", "", &record), -1);
    EXPECT_EQ(record.curl_code, -1);
    EXPECT_STREQ(record.error_text, "cannot write no/such/directory: No such file or directory");
    // A disk with room for 4 bytes, in a fork that keeps the limit to itself.
    for (const std::string name : {"small", "large"}) {
        const CHILD_RESULT child = run_forked([&] {
            const FULL_DISK disk(4);
            EXPECT_EQ(downloader.download_one_file(name, name, "", &record), -1);
            EXPECT_EQ(record.curl_code, 23);
            EXPECT_STREQ(record.error_text, "File too large");
            std::fflush(stdout);
            _exit(testing::Test::HasFailure() ? 1 : 0);
        });
        EXPECT_EQ(child.exit_code, 0) << name << child.out;
        EXPECT_EQ(read_file(name), read_file(server.root() / name).substr(0, 4)) << name;
        std::filesystem::remove(name);
    }

    downloader.set_progress_callback([](void*, int64_t, int64_t done, int64_t, int64_t) { return done > 0 ? -1 : 0; });
    EXPECT_EQ(downloader.download_one_file("large", "large", "", &record), -1);
    EXPECT_EQ(record.curl_code, 42);
    EXPECT_EQ(record.http_code, 200);
    EXPECT_TRUE(random_bytes(3'000'000).starts_with(read_file("large")));
}

// Two transfers into one file at once, by one name or another, would append one file twice: the later one finds the
// file locked, fails at once and writes nothing; the file comes out whole, and a transfer after it finds it complete.
TEST(CurlDownloader, ASecondTransferIntoAFileBeingWrittenFailsAtOnce) {
    const NGINX server("limit_rate 1m;");
    write_file(server.root() / "slow", random_bytes(3'000'000));
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    std::filesystem::create_directory("out");
    std::filesystem::create_symlink("out", "other");
    SLOW_TRANSFER first(downloader, "slow", "out/slow");
    ASSERT_TRUE(first.has_begun());
    std::filesystem::create_hard_link("out/slow", "hard");
    for (const char* name : {"out/slow", "other/slow", "hard"}) {
        CURL_PROGRESS_DATA record;
        EXPECT_EQ(downloader.download_one_file("slow", name, "", &record), -1);
        EXPECT_STREQ(record.error_text,
                     (name + ": another download is writing it"s).insert(0, "cannot write ").c_str());
        // And from another process.
        const CHILD_RESULT other = run_forked([&] {
            std::printf("%ld %s", downloader.download_one_file("slow", name, "", &record), record.error_text);
            std::fflush(stdout);
        });
        EXPECT_EQ(other.out, "-1 "s + record.error_text);
    }
    EXPECT_FALSE(first.has_ended()) << "the first transfer ended too soon";
    EXPECT_EQ(first.result(), 200);
    EXPECT_EQ(read_file("out/slow"), read_file(server.root() / "slow"));
    EXPECT_EQ(downloader.download_one_file("slow", "other/slow", "", nullptr), 416);
}

// Children forked during a transfer (a worker, a job, a shell command) live on after it. The lock was the transfer's
// alone and ended with it, so a later transfer into the file goes ahead; and a child that ends with exit(), which
// flushes its copy of every stream, writes nothing into the file.
TEST(CurlDownloader, ChildrenForkedDuringATransferKeepNoLockAndWriteNothing) {
    const NGINX server("limit_rate 1m;");
    write_file(server.root() / "slow", random_bytes(2'500'000));
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    SLOW_TRANSFER first(downloader, "slow", "slow");
    ASSERT_TRUE(first.has_begun());
    const CHILD_PROCESS sleeping([] { pause(); });
    // A plain fork, which flushes no stream first, as the children of most programs are made.
    std::fflush(stdout);
    const pid_t exiting = fork();
    ASSERT_GE(exiting, 0);
    if (exiting == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        (void)wait_until([] { return file_exists("ended"); });
        std::exit(0);
    }
    const std::optional<long> result = first.result();
    write_file("ended", "");
    ASSERT_EQ(waitpid(exiting, nullptr, 0), exiting);
    ASSERT_EQ(result, 200);
    EXPECT_EQ(std::filesystem::file_size("slow"), 2'500'000U);
    EXPECT_TRUE(read_file("slow") == read_file(server.root() / "slow"));

    ASSERT_TRUE(sleeping.is_running());
    CURL_PROGRESS_DATA record;
    EXPECT_EQ(downloader.download_one_file("slow", "slow", "", &record), 416) << record.error_text;
    std::filesystem::resize_file("slow", 400'000);
    EXPECT_EQ(downloader.download_one_file("slow", "slow", "", &record), 206) << record.error_text;
    EXPECT_TRUE(read_file("slow") == read_file(server.root() / "slow"));
}

// Children forked on another thread all the while that locks are taken and let go: none keeps one.
TEST(CurlDownloader, ChildrenForkedWhileLocksAreTakenKeepNone) {
    const NGINX server;
    write_file(server.root() / "file", TRUE_FILE);
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    constexpr int FILES = 200;
    std::atomic<bool> transfers_done = false;
    std::atomic<bool> forks_done = false;
    std::atomic<bool> test_done = false;
    std::vector<std::unique_ptr<CHILD_PROCESS>> children;
    // The children die with the thread that forked them, so it lives until the end.
    std::jthread forker([&] {
        while (!transfers_done && children.size() < 100) {
            children.push_back(std::make_unique<CHILD_PROCESS>([] { pause(); }));
        }
        forks_done = true;
        (void)wait_until([&] { return test_done.load(); });
        children.clear();
    });
    for (int i = 0; i < FILES; ++i) {
        ASSERT_EQ(downloader.download_one_file("file", "f" + std::to_string(i), "", nullptr), 200) << i;
    }
    transfers_done = true;
    ASSERT_TRUE(wait_until([&] { return forks_done.load(); }));
    ASSERT_GT(children.size(), 1U);
    for (int i = 0; i < FILES; ++i) {
        CURL_PROGRESS_DATA record;
        EXPECT_EQ(downloader.download_one_file("file", "f" + std::to_string(i), "", &record), 416) << record.error_text;
    }
    EXPECT_TRUE(std::ranges::all_of(children, [](const auto& child) { return child->is_running(); }));
    test_done = true;
}

// Every way a transfer ends (whole, refused because another holds the file, unable to open it) gives back all that
// it opened: thousands of them in turn fit under a limit of a few dozen descriptors.
TEST(CurlDownloader, ThousandsOfTransfersInTurnKeepNoDescriptor) {
    const NGINX server;
    write_file(server.root() / "file", TRUE_FILE);
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    const CHILD_RESULT child = run_forked(
        [&] {
            const auto open_descriptors = [] {
                return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
            };
            OSI_LOCK_FILE held(OSI_LOCK_FILE::ROLE::DATA_FILE);
            if (held.try_lock("held") != OSI_LOCK_FILE::RESULT::LOCKED) {
                std::printf("cannot lock\n");
                return;
            }
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_NOFILE, &limit);
            const auto before = open_descriptors();
            int unexpected = 0;
            for (int i = 0; i < 3000; ++i) {
                const char* destination = i % 3 == 0 ? "whole" : i % 3 == 1 ? "held" : "no/such/directory";
                const long expected = i == 0 ? 200 : i % 3 == 0 ? 416 : -1;
                CURL_PROGRESS_DATA record;
                const long status = downloader.download_one_file("file", destination, "", &record);
                const bool busy = std::string_view(record.error_text).ends_with("another download is writing it");
                if (status != expected || busy != (i % 3 == 1)) {
                    if (++unexpected <= 3) {
                        std::printf("%d: %ld %s\n", i, status, record.error_text);
                    }
                }
            }
            std::printf("%d unexpected, %ld more descriptors\n", unexpected, long(open_descriptors() - before));
            std::fflush(stdout);
        },
        {.time_limit = std::chrono::seconds(120)});
    EXPECT_EQ(child.out, "0 unexpected, 0 more descriptors\n");
    EXPECT_EQ(read_file("whole"), TRUE_FILE);
}

// The lock belongs to the file that the transfer opened, not to its name: once another file has taken the name, a
// transfer into that one goes ahead, while the first file, under its new name, stays locked until its transfer ends.
TEST(CurlDownloader, AFileReplacedUnderItsNameKeepsItsLockAndTheNewOneHasNone) {
    const NGINX server("limit_rate 1m;");
    write_file(server.root() / "slow", random_bytes(2'500'000));
    write_file(server.root() / "small", TRUE_FILE);
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    SLOW_TRANSFER first(downloader, "slow", "name");
    ASSERT_TRUE(first.has_begun());
    std::filesystem::rename("name", "moved");
    CURL_PROGRESS_DATA record;
    EXPECT_EQ(downloader.download_one_file("small", "name", "", &record), 200) << record.error_text;
    EXPECT_EQ(downloader.download_one_file("small", "moved", "", &record), -1);
    EXPECT_STREQ(record.error_text, "cannot write moved: another download is writing it");
    ASSERT_FALSE(first.has_ended()) << "the first transfer ended too soon";
    EXPECT_EQ(first.result(), 200);
    EXPECT_TRUE(read_file("moved") == read_file(server.root() / "slow"));
    EXPECT_EQ(read_file("name"), TRUE_FILE);
}

// A program that takes no lock (another downloader, an editor) appends to the file during the transfer: the file's
// length then differs from what the transfer brought, and the transfer must not count it whole.
TEST(CurlDownloader, AFileThatAnotherProgramWroteToMeanwhileIsNotWhole) {
    const NGINX server("limit_rate 1m;");
    write_file(server.root() / "slow", random_bytes(500'000));
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    static bool written;
    written = false;
    downloader.set_progress_callback([](void*, int64_t, int64_t done, int64_t, int64_t) {
        if (done > 0 && !std::exchange(written, true)) {
            std::ofstream("slow", std::ios::app) << "intruder";
        }
        return 0;
    });
    CURL_PROGRESS_DATA record;
    EXPECT_EQ(downloader.download_one_file("slow", "slow", "", &record), -1);
    EXPECT_EQ(record.http_code, 200);
    EXPECT_EQ(record.curl_code, 23);
    EXPECT_STREQ(record.error_text, "Another program wrote to the file during the download");
    EXPECT_EQ(std::filesystem::file_size("slow"), 500'008U);
}

// A download is resumed from the destination's length, which only a regular file has: a pipe, with or without a
// reader, a device or a directory is refused at once, and left as it is.
TEST(CurlDownloader, ADestinationThatIsNoFileIsRefusedAtOnce) {
    const NGINX server;
    write_file(server.root() / "file", TRUE_FILE);
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    std::filesystem::create_symlink("pipe", "to_pipe");
    std::filesystem::create_directory("folder");
    const CHILD_RESULT refused = run_forked(
        [&] {
            for (const char* name : {"pipe", "to_pipe", "/dev/null", "folder"}) {
                std::printf("%ld ", downloader.download_one_file("file", name, "", nullptr));
            }
            std::fflush(stdout);
        },
        {.time_limit = std::chrono::seconds(20)});
    EXPECT_EQ(refused.out, "-1 -1 -1 -1 ");
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
    EXPECT_TRUE(std::filesystem::is_symlink("to_pipe"));
    // A regular file is still made and written.
    EXPECT_EQ(downloader.download_one_file("file", "new", "", nullptr), 200);
    EXPECT_EQ(read_file("new"), TRUE_FILE);
}

TEST(CurlDownloader, WorkersShareOneLogAndFillEachFilesOwnRecord) {
    const NGINX server;
    CURL_LOGGER log("log", CURL_LOGGER::LEVEL_INFO);
    ASSERT_TRUE(log.open());
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    downloader.set_logger(&log);
    downloader.set_progress_callback([](void* record, int64_t, int64_t done, int64_t, int64_t) {
        static_cast<CURL_PROGRESS_DATA*>(record)->downloaded_bytes = done;
        return 0;
    });
    std::vector<CURL_PROGRESS_DATA> records(50);
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string name = std::to_string(i) + "/same.bin";
        write_file(server.root() / name, random_bytes(1000 + i, i));
        write_file("out/" + name, random_bytes(i % 2 * 400, i));
        downloader.add_file(name, "out/" + name, &records[i]);
    }
    downloader.download_files(6, false);
    ASSERT_TRUE(wait_until([&] { return downloader.downloads_complete(); }));

    EXPECT_TRUE(downloader.downloads_status());
    EXPECT_EQ(output_of({"grep", "-c", " : download successful, statusCode: 20[06]$", "log"}), "50\n");
    EXPECT_EQ(run_child({"diff", "-r", "out", server.root().path()}).out, "");
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].http_code, i % 2 == 0 ? 200 : 206);
        EXPECT_EQ(records[i].downloaded_bytes, int64_t(1000 + i - i % 2 * 400));
    }
    EXPECT_EQ(output_of({"grep", "-c", "-E", "^.{24} INFO: File: same.bin resume position: 400$", "log"}), "25\n");

    downloader.add_file("missing", "missing", &records[0]);
    downloader.download_files(1, true);
    EXPECT_FALSE(downloader.downloads_status());
    EXPECT_THAT(read_file("log"), HasSubstr("missing : download failed, errorCode: 404"));
}

// The log is opened, closed and given another level all the while that the workers write to it: it may miss lines,
// but every line that it holds is whole and names its file.
TEST(CurlDownloader, ALogThatChangesUnderTheWorkersHoldsOnlyWholeLines) {
    const NGINX server;
    CURL_LOGGER log("log", CURL_LOGGER::LEVEL_INFO);
    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    downloader.set_logger(&log);
    constexpr int FILES = 300;
    for (int i = 0; i < FILES; ++i) {
        const std::string name = "f" + std::to_string(i);
        write_file(server.root() / name, name);
        downloader.add_file(name, name, nullptr);
    }
    downloader.download_files(6, false);
    for (int round = 0; !downloader.downloads_complete(); ++round) {
        log.open();
        log.set_log_level(round % 3 == 0 ? CURL_LOGGER::LEVEL_WARNING : CURL_LOGGER::LEVEL_DEBUG);
        log.close();
    }
    EXPECT_TRUE(downloader.downloads_status());  // into the closed log
    for (int i = 0; i < FILES; ++i) {
        EXPECT_EQ(read_file("f" + std::to_string(i)), "f" + std::to_string(i));
    }
    // Each line is a time, a tag and a message; those of a transfer name its file.
    const std::string known_lines =
        "^(.{24} INFO: (File: f[0-9]+ resume position: 0|GET f[0-9]+|Downloaded f[0-9]+, [0-9]+ bytes "
        "\\(status: 200\\)))?$";
    EXPECT_EQ(run_child({"grep", "-v", "-E", known_lines, "log"}).out, "");
}

TEST(CurlDownloader, ResumesBeyondFourGibibytes) {
    const NGINX server;
    constexpr uintmax_t POSITION = (uintmax_t{4} << 30) + 5;
    for (const std::string& path : {server.root() / "sparse", std::string("sparse")}) {
        write_file(path, "");
        std::filesystem::resize_file(path, POSITION);
    }
    std::ofstream(server.root() / "sparse", std::ios::app) << "the end";

    CURL_DOWNLOADER downloader(server.url().c_str(), false, 10);
    EXPECT_EQ(downloader.download_one_file("sparse", "sparse", "", nullptr), 206);
    EXPECT_EQ(downloader.download_one_file("sparse", "sparse", "", nullptr), 416);
    EXPECT_EQ(output_of({"tail", "-c", "+" + std::to_string(POSITION + 1), "sparse"}), "the end");
}

TEST(CurlDownloader, TrustsOnlyTheRightCertificateForTheRightHost) {
    const NGINX server;
    write_file(server.root() / "a", "content");
    CURL_DOWNLOADER downloader("", false, 10);
    const auto code_for = [&](const std::string& host, const std::string& bundle) {
        CURL_PROGRESS_DATA record;
        downloader.download_one_file(server.tls_url(host) + "a", "a", bundle, &record);
        return record.curl_code;
    };
    EXPECT_EQ(code_for("127.0.0.1", ""), 60);
    EXPECT_EQ(code_for("127.0.0.1", "missing.pem"), 60);
    EXPECT_EQ(code_for("localhost", server.certificate()), 60);
    EXPECT_EQ(read_file("a"), "");
    EXPECT_EQ(code_for("127.0.0.1", server.certificate()), 0);
    EXPECT_EQ(read_file("a"), "content");
}

TEST(CurlDownloader, TunnelsThroughAProxyThatAsksForAPassword) {
    const NGINX server;
    const PROXY_SERVER proxy("me", "right");
    write_file(server.root() / "a", "content");
    for (const std::string password : {"wrong", "right"}) {
        CURL_DOWNLOADER downloader("", CURL_PROXY_INFO::from_string("me:" + password + '@' + proxy.address()), false,
                                   10);
        CURL_PROGRESS_DATA record;
        downloader.download_one_file(server.tls_url() + "a", "a", server.certificate(), &record);
        // tinyproxy answers a missing password with 407, but a wrong one with 401.
        EXPECT_EQ(record.proxy_connect_code, password == "right" ? 200 : 401);
        EXPECT_EQ(read_file("a"), password == "right" ? "content" : "");
    }
}

TEST(CurlDownloader, HandsTheProxyItsPasswordAsWrittenWithAndWithoutATunnel) {
    const NGINX server("location = /moved { return 302 /a; }");
    const CHECKING_PROXY proxy("bob", "p@ss:w%41rd");
    write_file(server.root() / "a", "content");
    for (const std::string& url :
         {server.url() + "a", server.url() + "moved", server.tls_url() + "a", server.tls_url() + "moved"}) {
        for (const std::string password : {"p@ss:wArd", "p@ss:w%41rd"}) {
            CURL_DOWNLOADER downloader("", CURL_PROXY_INFO::from_string("bob:" + password + '@' + proxy.address()),
                                       false, 10);
            CURL_PROGRESS_DATA record;
            std::filesystem::remove("a");
            const long status = downloader.download_one_file(url, "a", server.certificate(), &record);
            const bool right = password == "p@ss:w%41rd";
            const long proxy_answer = url.starts_with("https") ? record.proxy_connect_code : status;
            EXPECT_EQ(proxy_answer, right ? 200 : 407) << url << ' ' << password;
            EXPECT_EQ(status, right ? 200 : proxy_answer == status ? 407 : 0) << url << ' ' << password;
            EXPECT_EQ(file_exists("a") ? read_file("a") : "", right ? "content" : "") << url << ' ' << password;
        }
    }
}

}  // namespace
