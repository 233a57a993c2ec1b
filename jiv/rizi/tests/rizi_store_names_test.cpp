// What the settings keep when their file is reached by other names or belongs to another user.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/tests/rizi_settings_test.h"
#include "testing/files.h"
#include "testing/store_faults.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

using RiziStoreNames = RIZI_SETTINGS_TEST;

// The settings file is found in the home directory, so the writer's home is where the name leads.
TEST_F(RiziStoreNames, TheSettingsKeepTheirNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "brenvox2.zreg",
        .save =
            [](const std::string& name, const std::string& value) {
                setenv("HOME", fs::absolute(fs::path(name).parent_path()).c_str(), 1);
                RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
                key.set_value(QString::fromStdString(value.substr(0, 1)), QString::fromStdString(value));
                return key.sync();
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .namings = every_file_naming_but(FILE_NAMING::STANDARD_OUTPUT),
        .keeps_many_values = true,
    });
    std::printf("%s\n", figures.summary("settings names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// The writers reach the file by its own name, through a link in another directory, through a link to its directory
// and by another spelling. Each saves its values one at a time, so that a save which missed another's would take that
// one's values away.
TEST_F(RiziStoreNames, WritersThroughALinkAndTheFileLoseNoValue) {
    const fs::path real = fs::absolute("real");
    const fs::path linked = fs::absolute("linked");
    fs::create_directories(real);
    fs::create_directories(linked);
    write_file(real / "brenvox2.zreg", "");
    fs::create_symlink(real / "brenvox2.zreg", linked / "brenvox2.zreg");
    fs::create_directory_symlink(real, fs::absolute("linked_directory"));
    const fs::path homes[] = {real, linked, fs::absolute("linked_directory"), linked / ".." / "real"};
    constexpr int WRITERS = 8;
    constexpr int VALUES = 8;
    std::list<CHILD_PROCESS> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
        writers.emplace_back([&, writer] {
            setenv("HOME", homes[writer % 4].c_str(), 1);
            for (int value = 0; value < VALUES; ++value) {
                RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
                key.set_value(QString("w%1_%2").arg(writer).arg(value), value);
                if (!key.sync()) {
                    std::_Exit(1);
                }
            }
        });
    }
    for (CHILD_PROCESS& writer : writers) {
        EXPECT_EQ(writer.wait().exit_code, 0);
    }
    EXPECT_TRUE(fs::is_symlink(linked / "brenvox2.zreg"));
    const std::string home = std::getenv("HOME");
    setenv("HOME", real.c_str(), 1);
    int found = 0;
    {
        const RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
        for (int writer = 0; writer < WRITERS; ++writer) {
            for (int value = 0; value < VALUES; ++value) {
                found += key.value(QString("w%1_%2").arg(writer).arg(value)) == value ? 1 : 0;
            }
        }
    }
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(found, WRITERS * VALUES);
}

// A user who sends the settings to /dev/null gets saves that succeed and keep nothing; the device is not the user's
// to replace, and its directory takes no lock file of the user's. The device is one of the trial's own, in a /dev of
// its own, so that a store that replaced it would replace nothing of the machine's.
TEST_F(RiziStoreNames, SettingsSentToADeviceAreWrittenIntoIt) {
    constexpr uid_t USER = 2000;
    for (const char* above : {".", ".."}) {
        fs::permissions(above, fs::perms::others_exec, fs::perm_options::add);
    }
    const fs::path home = fs::absolute("device_home");
    fs::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), USER, USER), 0);
    fs::create_symlink("/dev/null", home / "brenvox2.zreg");
    const CHILD_RESULT trial = run_forked([&] {
        if (const std::string refusal = store_names_detail::private_dev(); !refusal.empty()) {
            std::fputs(refusal.c_str(), stderr);
            std::_Exit(store_names_detail::NO_PRIVATE_DEV);
        }
        if (mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0 || chmod("/dev/null", 0666) != 0) {
            std::fputs("cannot give the trial a /dev of its own", stderr);
            std::_Exit(91);
        }
        const CHILD_RESULT saved = run_forked([&] {
            if (setgroups(0, nullptr) != 0 || setresgid(USER, USER, USER) != 0 || setresuid(USER, USER, USER) != 0) {
                std::_Exit(90);
            }
            setenv("HOME", home.c_str(), 1);
            RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
            key.set_value("a", 1);
            std::_Exit(key.sync() ? 0 : 1);
        });
        struct stat device {};
        if (saved.exit_code != 0) {
            std::fprintf(stderr, "the save ended with %d: %s", saved.exit_code, saved.err.c_str());
            std::_Exit(92);
        }
        if (stat("/dev/null", &device) != 0 || !S_ISCHR(device.st_mode) || list_directory("/dev").size() != 5) {
            std::fputs("the device was replaced, or its directory holds another file", stderr);
            std::_Exit(93);
        }
        std::_Exit(0);
    });
    if (trial.exit_code == store_names_detail::NO_PRIVATE_DEV) {
        GTEST_SKIP() << trial.err;
    }
    EXPECT_EQ(trial.exit_code, 0) << trial.err;
    EXPECT_TRUE(fs::is_symlink(home / "brenvox2.zreg"));
    EXPECT_EQ(list_directory(home.string()), std::vector<std::string>{"brenvox2.zreg"});
}

}  // namespace
