// What the user preferences survive: any single failing step of a write, and a writer killed at any moment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/saved_environment.h"
#include "testing/store_faults.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/osi/osi_file_io.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

constexpr char PATH[] = "d/brenvox2.ini";

// Each test drops the preferences that it loaded, and the settings that its writes looked up, when it ends.
class FRESH_PREFERENCES : public testing::Test {
protected:
    void TearDown() override {
        cfg_write_and_close_user_ini_file();
        cfg_close_ini_file();
    }

private:
    SAVED_ENVIRONMENT m_environment;
};
using CfgStoreNames = FRESH_PREFERENCES;

class CfgStoreFaults : public FRESH_PREFERENCES {
    void SetUp() override {
        fs::create_directory("d");
        setenv("BRENVOX2_INI", fs::absolute("d").c_str(), 1);
    }
};

bool save(const std::string& value) {
    return cfg_set_user_ini_value(RECENT_PROJECTS, value.c_str()) && cfg_write_and_close_user_ini_file();
}

const std::string OLD = "old project";
const std::string NEW = std::string(100000, 'n');

TEST_F(CfgStoreFaults, ThePreferencesSurviveAFaultAtEveryStep) {
    const STORE_FIGURES figures = walk_faults({
        .put_old = [] { ASSERT_TRUE(save(OLD)); },
        .save = [] { return save(NEW); },
        .read = [] { return read_file(PATH); },
        .directory = "d",
    });
    std::printf("%s\n", figures.summary("user preferences").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

TEST_F(CfgStoreFaults, AKilledWriterLeavesTheOldOrTheNewPreferences) {
    const std::string values[] = {std::string(2 << 20, 'o'), std::string(2 << 20, 'n')};
    const STORE_FIGURES figures = kill_saves({
        .put_old = [&] { ASSERT_TRUE(save(values[0])); },
        .save =
            [&](bool next) {
                cfg_set_user_ini_value(RECENT_PROJECTS, values[next ? 1 : 0].c_str());
                (void)cfg_write_user_ini_file();
            },
        // A new process, which reads the file afresh.
        .read =
            [] {
                const CHILD_RESULT reader =
                    run_forked([] { std::printf("%s", cfg_get_user_ini_value(RECENT_PROJECTS).c_str()); });
                return reader.exit_code == 0 ? reader.out : "failed: " + reader.err;
            },
        .directory = "d",
        // The next write removes a work file that a killed writer left.
        .save_after_reading = [&] { return save(values[0]); },
    });
    std::printf("%s\n", figures.summary("user preferences killed").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
    EXPECT_EQ(figures.left, 0);
}

// Only a work file of the preferences that nobody holds, that has content and that is this user's own is taken for a
// killed writer's. The work files of other files and of other stores stay: a segment that failed keeps its own for
// the user to rescue.
TEST_F(CfgStoreFaults, AWriteRemovesOnlyItsOwnWorkFilesThatKilledWritersLeft) {
    ASSERT_TRUE(save(OLD));
    const std::string own = ".brenvox2.ini.tmp";
    for (const std::string& name :
         {".brenvox.1A2B" + own, ".brenvox.3C" + own, ".brenvox.5E" + own, ".brenvox.xyz" + own, "brenvox.7F" + own,
          ".brenvox.8" + own + ".old", std::string(".brenvox.9A.tmp"), std::string(".brenvox.9B.other.ini.tmp")}) {
        write_file("d/" + name, "left by a killed writer");
    }
    write_file("d/.brenvox.4D" + own, "");
    write_file("outside", "precious");
    fs::create_symlink("../outside", "d/.brenvox.6F" + own);
    ASSERT_EQ(chown(("d/.brenvox.5E" + own).c_str(), 1000, 1000), 0);
    const int held = open(("d/.brenvox.3C" + own).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(osi_lock_open_file(held, std::chrono::milliseconds(0)));  // as its live writer holds it

    ASSERT_TRUE(save(NEW));
    close(held);
    EXPECT_EQ(
        list_directory("d"),
        (std::vector<std::string>{".brenvox.3C" + own, ".brenvox.4D" + own, ".brenvox.5E" + own, ".brenvox.6F" + own,
                                  ".brenvox.8" + own + ".old", ".brenvox.9A.tmp", ".brenvox.9B.other.ini.tmp",
                                  ".brenvox.xyz" + own, "brenvox.7F" + own, "brenvox2.ini"}));
    EXPECT_EQ(read_file("outside"), "precious");
}

// The preferences hold secrets, so they stay private whatever mode their file had.
TEST_F(CfgStoreNames, ThePreferencesKeepTheirNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "brenvox2.ini",
        .save =
            [](const std::string& name, const std::string& value) {
                setenv("BRENVOX2_INI", fs::absolute(fs::path(name).parent_path()).c_str(), 1);
                return save(value);
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .namings = every_file_naming_but(FILE_NAMING::STANDARD_OUTPUT),
        .private_mode = 0600,
    });
    std::printf("%s\n", figures.summary("user preferences names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
