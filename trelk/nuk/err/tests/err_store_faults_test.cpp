// What a report file survives: any single failing step of its writing, and a writer killed at any moment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "testing/child_process.h"

#include "testing/files.h"
#include "testing/random_bytes.h"
#include "testing/store_faults.h"
#include "trelk/nuk/err/err_report_file.h"
#include "trelk/nuk/err/err_service_request.h"

namespace {

using namespace brenvox_testing;

const std::string PATH = std::string("d/") + ERR_SERVICE_REQUEST_FILE_NAME;

using ErrStoreFaults = ::testing::Test;

TEST_F(ErrStoreFaults, AReportFileSurvivesAFaultAtEveryStep) {
    const std::string text = random_bytes(50000, 3);
    for_both_kinds_of_work_file([&](const std::string& kind) {
        const STORE_FIGURES figures = walk_faults({
            .put_old = [] { write_file(PATH, "<internal_error>earlier</internal_error>\n"); },
            .save = [&] { return err_replace_report_file(PATH.c_str(), text) == ERR_REPORT_FILE_RESULT::WRITTEN; },
            .read = [] { return read_file(PATH); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("service request" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

// A report that its user may not write stays, as an open for writing would have refused it, whatever the directory.
TEST_F(ErrStoreFaults, AReportThatMayNotBeWrittenStays) {
    constexpr uid_t NOBODY = 65534;
    const std::string earlier = "<internal_error>earlier</internal_error>\n";
    write_file(PATH, earlier);
    for (const char* directory : {"..", ".", "d"}) {
        std::filesystem::permissions(directory, std::filesystem::perms::all);
    }
    std::filesystem::permissions(PATH, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const CHILD_RESULT result = run_forked([&] {
        if (getuid() == 0 && setresuid(NOBODY, NOBODY, NOBODY) != 0) {
            _exit(2);
        }
        // Beside it, a new report can be written: only the file's own rights are in the way.
        if (err_replace_report_file("d/beside.txt", "new") != ERR_REPORT_FILE_RESULT::WRITTEN) {
            _exit(3);
        }
        _exit(err_replace_report_file(PATH.c_str(), "new") == ERR_REPORT_FILE_RESULT::CANNOT_OPEN ? 0 : 1);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(read_file(PATH), earlier);
    EXPECT_EQ(list_directory("d"), (std::vector<std::string>{"beside.txt", ERR_SERVICE_REQUEST_FILE_NAME}));
}

TEST_F(ErrStoreFaults, AKilledWriterLeavesTheOldOrTheNewReport) {
    const std::string texts[] = {random_bytes(4 << 20, 1), random_bytes(4 << 20, 2)};
    for_both_kinds_of_work_file([&](const std::string& kind) {
        const STORE_FIGURES figures = kill_saves({
            .put_old = [&] { write_file(PATH, texts[0]); },
            .save = [&](bool next) { (void)err_replace_report_file(PATH.c_str(), texts[next ? 1 : 0]); },
            .read = [] { return read_file(PATH); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("service request killed" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

// A link may lead to where no report is yet, such as into a shared folder of reports: the report goes there.
TEST_F(ErrStoreFaults, ALinkToAReportNotWrittenYetStaysALink) {
    std::filesystem::create_directories("d");
    std::filesystem::create_directories("reports/chain");
    std::filesystem::create_symlink(std::string("../reports/step"), PATH);
    std::filesystem::create_symlink(std::string("chain/") + ERR_SERVICE_REQUEST_FILE_NAME, "reports/step");
    ASSERT_EQ(err_replace_report_file(PATH.c_str(), "first"), ERR_REPORT_FILE_RESULT::WRITTEN);
    EXPECT_TRUE(std::filesystem::is_symlink(PATH));
    EXPECT_TRUE(std::filesystem::is_symlink("reports/step"));
    EXPECT_EQ(read_file(std::string("reports/chain/") + ERR_SERVICE_REQUEST_FILE_NAME), "first");
    ASSERT_EQ(err_replace_report_file(PATH.c_str(), "second"), ERR_REPORT_FILE_RESULT::WRITTEN);
    EXPECT_EQ(read_file(PATH), "second");
    EXPECT_EQ(list_directory("d"), std::vector<std::string>{ERR_SERVICE_REQUEST_FILE_NAME});
}

// A report that another user left keeps its rights and its owner, so that the next process of that user can still
// replace it; a link to it stays a link; where it cannot be written the writer says so.
TEST_F(ErrStoreFaults, AReportFileKeepsItsNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = ERR_SERVICE_REQUEST_FILE_NAME,
        .save =
            [](const std::string& name, const std::string& value) {
                return err_replace_report_file(name.c_str(), value) == ERR_REPORT_FILE_RESULT::WRITTEN;
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
    });
    std::printf("%s\n", figures.summary("service request names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// A pipe, or a link to one, takes the report when it has a reader and refuses it at once when it has none; a link
// that another user planted in a sticky directory is not followed, whether it leads to a file of this user's or to
// where none is yet.
TEST_F(ErrStoreFaults, APipeOrAPlantedLinkNeitherHoldsUpNorRedirectsTheReport) {
    constexpr uid_t OTHER_USER = 65534;
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    std::filesystem::create_symlink("pipe", "to_pipe");
    for (const char* name : {"pipe", "to_pipe"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(err_replace_report_file(name, "lost"), ERR_REPORT_FILE_RESULT::CANNOT_OPEN) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
    }
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(err_replace_report_file("to_pipe", "read"), ERR_REPORT_FILE_RESULT::WRITTEN);
    char text[8] = {};
    EXPECT_EQ(read(reader, text, sizeof text), 4);
    close(reader);

    write_file("home/notes.txt", "mine");
    std::filesystem::create_directories("shared");
    std::filesystem::permissions("shared", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    for (const char* planted : {"../home/notes.txt", "../home/new.txt"}) {
        const std::string link = std::string("shared/") + ERR_SERVICE_REQUEST_FILE_NAME;
        std::filesystem::remove(link);
        std::filesystem::create_symlink(planted, link);
        ASSERT_EQ(lchown(link.c_str(), OTHER_USER, OTHER_USER), 0);
        EXPECT_EQ(err_replace_report_file(link.c_str(), "report"), ERR_REPORT_FILE_RESULT::CANNOT_OPEN) << planted;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
    EXPECT_EQ(read_file("home/notes.txt"), "mine");
    EXPECT_EQ(list_directory("home"), std::vector<std::string>{"notes.txt"});
}

}  // namespace
