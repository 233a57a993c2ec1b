#include "trelk/nuk/osi/osi_sys.h"

#include <fcntl.h>
#include <gmock/gmock.h>

#include <csignal>
#include <list>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_directory.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;

#define EXPECT_FAILS_WITH(call, error) EXPECT_EQ((call) == -1 ? errno : 0, error)

mode_t permissions_of(const char* path) {
    struct stat status = {};
    EXPECT_EQ(osi_status64(path, &status), 0);
    return status.st_mode & ALLPERMS;
}

TEST(Open, TranslatesTheFlags) {
    constexpr int KERNEL_MASK = O_ACCMODE | O_APPEND;
    const OSI_DESCRIPTOR created(osi_open("file", 0x87A1, 0644));
    EXPECT_EQ(fcntl(created.get(), F_GETFL) & KERNEL_MASK, O_WRONLY);
    EXPECT_EQ(fcntl(created.get(), F_GETFD), FD_CLOEXEC);
    EXPECT_TRUE(osi_write_all(created.get(), "one\n"));
    EXPECT_FAILS_WITH(osi_open("file", 0x87A1, 0644), EEXIST);

    const OSI_DESCRIPTOR appending(osi_open("file", 0x10A, 0644));
    EXPECT_EQ(fcntl(appending.get(), F_GETFL) & KERNEL_MASK, O_RDWR | O_APPEND);
    EXPECT_EQ(fcntl(appending.get(), F_GETFD), 0);
    EXPECT_TRUE(osi_write_all(appending.get(), "two\n"));
    EXPECT_EQ(read_file("file"), "one\ntwo\n");

    const OSI_DESCRIPTOR reading(osi_open("file", 0x80A0, 0));
    EXPECT_EQ(fcntl(reading.get(), F_GETFL) & KERNEL_MASK, O_RDONLY);

    EXPECT_FAILS_WITH(osi_open(".", OSI_O_RDONLY, 0), EISDIR);
    EXPECT_TRUE(OSI_DESCRIPTOR(osi_open(".", OSI_O_OBTAIN_DIR, 0)));
    EXPECT_TRUE(OSI_DESCRIPTOR(osi_open("gone", OSI_O_RDWR | OSI_O_CREAT | OSI_O_TEMPORARY, 0600)));
    EXPECT_FALSE(file_exists("gone"));
    EXPECT_TRUE(OSI_DESCRIPTOR(osi_open("fixed", OSI_O_WRONLY | OSI_O_CREAT, 0400)));
    EXPECT_EQ(permissions_of("fixed"), 0400);
}

TEST(Open, WarnsOfImproperFlagsAndLosesNoData) {
    write_file("file", "kept");
    const CHILD_RESULT result = run_forked([] { _exit(osi_open("file", OSI_O_TRUNC | OSI_O_EXCL, 0) < 0); });
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "Improper use of _O_EXCL file open flag\nImproper use of _O_TRUNC file open flag\n");
    EXPECT_EQ(read_file("file"), "kept");
}

TEST(Open, OneOfManyExclusiveCreatorsWins) {
    std::list<CHILD_PROCESS> children;
    for (int index = 0; index < 16; ++index) {
        children.emplace_back([] { _exit(osi_open("prize", OSI_O_WRONLY | OSI_O_CREAT | OSI_O_EXCL, 0600) >= 0); });
    }
    int winners = 0;
    for (CHILD_PROCESS& child : children) {
        winners += child.wait().exit_code;
    }
    EXPECT_EQ(winners, 1);
}

TEST(Open, AKernelNameIsTakenAsItStands) {
    const std::string name = osi_native_path(".") + "/back\\slash";
    const OSI_DESCRIPTOR created(osi_open_native(name, OSI_O_WRONLY | OSI_O_CREAT, 0600));
    ASSERT_TRUE(created);
    EXPECT_EQ(list_directory("."), std::vector<std::string>{"back\\slash"});
    EXPECT_FAILS_WITH(osi_open_native("", OSI_O_RDONLY, 0), ENOENT);
}

TEST(Open, ProgramsAreRegularFilesThatMayRun) {
    write_file("script", "#!/bin/sh\n");
    write_file("text", "");
    chmod("script", 0755);
    ASSERT_EQ(osi_mkdir("folder"), 0);
    const std::string here = osi_native_path(".") + '/';
    for (const auto& [name, is_program] :
         {std::pair{"script", true}, {"text", false}, {"folder", false}, {"missing", false}}) {
        EXPECT_EQ(osi_is_native_program(here + name), is_program) << name;
    }
}

TEST(Fopen, ModesDecideWhatAWriteDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"r", "old"},
        {"r+b", "Xld"},
        {"w", "X"},
        {"rw", "X"},
        {"aN", "oldX"},
        {"a+t", "oldX"},
        {"wS, ccs=UTF-8", "X"},
        {"w,CCS = utf-16le ", "X"},
    };
    for (const auto& [mode, content] : cases) {
        write_file("file", "old");
        FILE* stream = osi_fopen("file", mode);
        ASSERT_NE(stream, nullptr) << mode;
        std::fputs("X", stream);
        std::fclose(stream);
        EXPECT_EQ(read_file("file"), content) << mode;
    }
    EXPECT_EQ(osi_fopen("missing", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Fopen, AContradictoryModeAborts) {
    for (const char* mode : {"w+w", "wr", "r++", "rbt", "wDD", "rRS", "wTT", "w,ccs=latin", "w,ccs=UTF-8 x", "w,"}) {
        const CHILD_RESULT result = run_forked([mode] { osi_fopen("file", mode); });
        EXPECT_EQ(result.exit_code, 128 + SIGABRT) << mode;
        EXPECT_THAT(result.err, HasSubstr("Assertion failed"));
    }
    EXPECT_FALSE(file_exists("file"));
}

TEST(FileOperations, ReadOnlyEntriesAreNotRemoved) {
    write_file("file", "");
    chmod("file", 0666);
    ASSERT_EQ(osi_mkdir("folder"), 0);
    EXPECT_EQ(osi_chmod("file", 0) + osi_chmod("folder", 0), 0);
    EXPECT_EQ(permissions_of("file"), 0444);
    EXPECT_FAILS_WITH(osi_native_remove("file"), EACCES);
    EXPECT_FAILS_WITH(osi_rmdir("folder"), EACCES);

    EXPECT_EQ(osi_chmod("file", S_IWUSR) + osi_chmod("folder", S_IWUSR), 0);
    EXPECT_EQ(permissions_of("file"), 0644);
    EXPECT_EQ(osi_unc_remove(OSI_PATH_PTR(osi_get_unc_full_path("file")).get()), 0);
    EXPECT_EQ(osi_unc_rmdir(OSI_PATH_PTR(osi_get_unc_full_path("folder")).get()), 0);
    EXPECT_THAT(list_directory("."), testing::IsEmpty());
}

TEST(FileOperations, RenameNeverReplaces) {
    write_file("a", "A");
    write_file("b", "B");
    EXPECT_FAILS_WITH(osi_native_rename("a", "b"), EEXIST);
    EXPECT_EQ(osi_native_rename("a/", "c\\"), 0);
    EXPECT_EQ(read_file("b") + read_file("c"), "BA");
}

TEST(FileOperations, AListedNameHoldingTheStandInReachesItsOwnFile) {
    write_file("d/real\uF05C", "stand-in");
    write_file("d/real\\", "backslash");
    std::optional<OSI_DIRECTORY_LISTING> listing =
        OSI_DIRECTORY_LISTING::open(OSI_CURRENT_DIRECTORY, osi_native_path("d"), OSI_LINKS::KEEP);
    ASSERT_TRUE(listing);
    std::vector<std::string> names;
    for (OSI_LISTED_ENTRY entry; listing->next(entry);) {
        names.push_back(entry.name);
    }
    ASSERT_EQ(names.size(), 2U);
    for (const std::string& name : names) {
        const std::string text = "d/" + osi_text_from_native(name);
        const std::string content = read_file("d/" + name);
        EXPECT_EQ(osi_exists(text.c_str()), 1) << content;
        EXPECT_EQ(osi_native_remove(text.c_str()), 0) << content;
        EXPECT_FALSE(file_exists("d/" + name)) << content;
        EXPECT_TRUE(file_exists(content == "backslash" ? "d/real\uF05C" : "d/real\\")) << content;
        write_file("d/" + name, content);
    }
}

TEST(FileOperations, DrivesAndNullNameNothing) {
    EXPECT_FAILS_WITH(osi_mkdir("C:/"), ENOENT);
    EXPECT_FAILS_WITH(osi_chdir(nullptr), ENOENT);
    EXPECT_EQ(osi_exists(""), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    EXPECT_EQ(osi_exists("dangling"), 1);
}

TEST(FileOperations, OddAndDeepNamesReachTheDiskUnchanged) {
    const std::string start = osi_native_path(".");
    std::string native = start;
    for (const std::string& name :
         {std::string("caf\xC3\xA9"), std::string("bad\xFF"), std::string("..\\x"), std::string(250, 'a'),
          std::string(250, 'b'), std::string(250, 'c'), std::string(250, 'd')}) {
        ASSERT_EQ(osi_mkdir(osi_text_from_native(name).c_str()), 0);
        ASSERT_EQ(osi_chdir(osi_text_from_native(name).c_str()), 0);
        native += '/' + name;
    }
    EXPECT_EQ(output_of({"python3", "-c", "import os; os.write(1, os.getcwdb())"}), native);

    const std::string text = osi_text_from_native(native);
    EXPECT_EQ(osi_getcwd(nullptr, text.size()), nullptr);
    const std::unique_ptr<char, decltype(&std::free)> directory(osi_getcwd(nullptr, text.size() + 1), std::free);
    EXPECT_EQ(directory.get(), text);
    EXPECT_EQ(osi_unc_exists(OSI_PATH_PTR(osi_get_unc_full_path(directory.get()))->data), 1);
    EXPECT_EQ(osi_chdir(start.c_str()), 0);
}

}  // namespace
