// What a report file survives: any single failing step of its writing, and a writer killed at any moment.

#include <gtest/gtest.h>

#include "testing/files.h"
#include "testing/random_bytes.h"
#include "testing/store_faults.h"
#include "trelk/nuk/err/err_report_file.h"
#include "trelk/nuk/err/err_service_request.h"

namespace {

using namespace brenvox_testing;

const std::string PATH = std::string("d/") + ERR_SERVICE_REQUEST_FILE_NAME;

TEST(ErrStoreFaults, AReportFileSurvivesAFaultAtEveryStep) {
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

TEST(ErrStoreFaults, AKilledWriterLeavesTheOldOrTheNewReport) {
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

}  // namespace
