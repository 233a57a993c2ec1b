#include <gmock/gmock.h>

#include <cstdio>
#include <memory>

#include "testing/files.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/io/gen_gui_profile.h"
#include "trelk/nuk/gen/io/gen_local_time.h"
#include "trelk/nuk/gen/io/gen_private_profile.h"
#include "trelk/nuk/gen/paths/gen_project.h"

namespace {

using namespace brenvox_testing;

TEST(FileStream, WritesAppendsAndUpdatesThroughEitherSeparator) {
    const std::string directory = std::string(200, 'd') + '/' + std::string(200, 'e');
    const std::string file = directory + "/ä.txt";
    write_file(file, "old content");
    std::vystra_ofstream(directory + "\\ä.txt") << "one\n";
    std::vystra_ofstream(file, std::ios::app) << "two\n";
    std::vystra_fstream(file) << "ONE";
    EXPECT_EQ(read_file(file), "ONE\ntwo\n");
}

TEST(FileStream, IsNotInheritedByChildren) {
    write_file("file", "word");
    std::vystra_ifstream stream("file");
    ASSERT_TRUE(stream.is_open());
    // The C library's own child, which closes nothing, lists the descriptors that it inherited.
    std::string listing;
    const std::unique_ptr<FILE, int (*)(FILE*)> child(popen("ls -l /proc/self/fd/", "r"), pclose);
    ASSERT_TRUE(child);
    for (int c; (c = fgetc(child.get())) != EOF;) {
        listing += static_cast<char>(c);
    }
    EXPECT_THAT(listing, testing::HasSubstr("/proc/"));
    EXPECT_THAT(listing, testing::Not(testing::HasSubstr("/file"))) << listing;
}

TEST(FileStream, FailedOpenSetsTheFailBitUntilOneSucceeds) {
    write_file("dir/file", "word");
    for (const char* path : {"missing", "dir", "dir/", "", static_cast<const char*>(nullptr)}) {
        std::vystra_ifstream stream(path);
        EXPECT_TRUE(stream.fail());
        EXPECT_FALSE(stream.is_open());
        stream.open("dir/file", std::ios::binary);
        std::string word;
        EXPECT_TRUE(stream >> word);
    }
}

TEST(FileStream, SecondOpenIsIgnored) {
    std::vystra_ofstream stream("first");
    stream.open("second");
    EXPECT_TRUE(stream << "text" << std::flush);
    EXPECT_EQ(read_file("first"), "text");
    EXPECT_FALSE(file_exists("second"));
}

TEST(LocalTime, IsOneLineWithATwoDigitDay) {
    std::vystra_ofstream stream("time");
    gen_print_local_time(&stream);
    stream.close();
    EXPECT_THAT(read_file("time"), testing::MatchesRegex("[A-Za-z]{3} [A-Za-z]{3} [0-9]{2} [0-9:]{8} [0-9]{4}\n"));
}

TEST(GuiProfile, ExistsOnlyInAnExistingDatabaseDirectory) {
    gen_set_gui_profile_stream();
    EXPECT_EQ(gen_get_gui_profile_stream(), nullptr);

    write_file("db/brenvox_gui.profile", "old");
    gen_set_db_dir_path("db/");
    gen_set_gui_profile_stream();
    ASSERT_NE(gen_get_gui_profile_stream(), nullptr);
    *gen_get_gui_profile_stream() << "x";

    gen_set_db_dir_path("missing/");
    gen_set_gui_profile_stream();
    EXPECT_EQ(gen_get_gui_profile_stream(), nullptr);
    EXPECT_EQ(read_file("db/brenvox_gui.profile"), "x");
}

TEST(PrivateProfile, ChangesOnlyWhatItIsAskedTo) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"ONE", "KEY", "new", "; note\n[one]\nKey =new\n\n[two]\nkey=2\n"},
        {"one", "more", "3", "; note\n[one]\nKey = 1\nmore=3\n\n[two]\nkey=2\n"},
        {"three", "key", "", "; note\n[one]\nKey = 1\n\n[two]\nkey=2\n[three]\nkey=\n"},
        {"two", "key", nullptr, "; note\n[one]\nKey = 1\n\n[two]\n"},
        {"one", nullptr, nullptr, "; note\n[two]\nkey=2\n"},
    };
    for (const auto& [section, key, value, expected] : cases) {
        write_file("a.ini", "; note\n[one]\nKey = 1\n\n[two]\nkey=2");
        EXPECT_NE(gen_writeprivateprofilestring(section, key, value, "a.ini"), 0);
        EXPECT_EQ(read_file("a.ini"), expected);
    }
}

// The mark that some editors put first hides no section, and stays where it was.
TEST(PrivateProfile, AByteOrderMarkHidesNoSection) {
    write_file("marked.ini", "\xEF\xBB\xBF[one]\nkey=1\n");
    EXPECT_NE(gen_writeprivateprofilestring("one", "key", "2", "marked.ini"), 0);
    EXPECT_EQ(read_file("marked.ini"), "\xEF\xBB\xBF[one]\nkey=2\n");
}

TEST(PrivateProfile, CreatesTheFileOrFailsWithoutHarm) {
    EXPECT_NE(gen_writeprivateprofilestring("s", "k", "v", "new.ini"), 0);
    EXPECT_EQ(gen_writeprivateprofilestring("s", "k", "v\n[other]", "new.ini"), 0);
    EXPECT_EQ(gen_writeprivateprofilestring("s", "k", "v", "missing/new.ini"), 0);
    EXPECT_EQ(read_file("new.ini"), "[s]\nk=v\n");
}

}  // namespace
