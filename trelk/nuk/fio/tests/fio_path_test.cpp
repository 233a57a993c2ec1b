#include "trelk/nuk/fio/fio_path.h"

#include <boost/optional.hpp>
#include <random>

#include "testing/internal_error.h"
#include "trelk/nuk/fio/fio_file_types.h"
#include "trelk/nuk/fio/tests/fio_test_support.h"

namespace fio_testing {
namespace {

std::string flattened(const std::string& text) {
    FIO_PATH path(text);
    path.become_simplified();
    return path.fullpath();
}

TEST(FioPath, SplitsIntoComponents) {
    const struct {
        const char *text, *drive, *directory, *base, *extension, *full;
    } cases[] = {
        {"a.b.c", "", "", "a.b", "c", "a.b.c"},
        {".hidden", "", "", "", "hidden", ".hidden"},
        {"name.", "", "", "name", "", "name."},
        {"d.x/name", "", "d.x/", "name", "", "d.x/name"},
        {"C:name.txt", "C", "", "name", "txt", "C:name.txt"},
        {R"(C:\work\\sub\a.txt)", "C", "/work/sub/", "a", "txt", "C:/work/sub/a.txt"},
        {R"(\\server\share\x)", "", R"(\\server/share/)", "x", "", R"(\\server/share/x)"},
        {"C://srv/x", "C", "/srv/", "x", "", "C:/srv/x"},
        {"1:30/log", "", "1:30/", "log", "", "1:30/log"},
        {nullptr, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const FIO_PATH path(c.text);
        EXPECT_EQ((NAMES{path.drive(), path.directory(), path.base(), path.extension(), path.fullpath()}),
                  (NAMES{c.drive, c.directory, c.base, c.extension, c.full}));
        EXPECT_TRUE(path.is_legal_length());
    }
}

TEST(FioPath, SettersRebuildTheText) {
    const std::pair<std::string, const char*> cases[] = {
        {FIO_PATH("/logs/12:30", "a:b.txt"), "/logs/12:30/a:b.txt"},
        {FIO_PATH("D:\\w", "f.c").drive("xyz"), "x:/w/f.c"},
        {FIO_PATH("D:/w/f").drive(""), "/w/f"},
        {FIO_PATH("//srv/s/f").drive('C'), "//srv/s/f"},
        {FIO_PATH("C:/a/f").directory("//srv"), "//srv/f"},
        {FIO_PATH("a.c").extension("tar", "gz"), "a.tar.gz"},
        {FIO_PATH("a.c").extension("", "gz"), "a"},
        {FIO_PATH("a.c").extension(FIO_EXTENSION_TCL, FIO_EXTENSION_NONE), "a.tcl"},
        {FIO_PATH("a.c").extension(FIO_EXTENSION_NONE, FIO_EXTENSION_TCL), "a.tcl"},
        {FIO_PATH("a.c").extension("map", FIO_EXTENSION_RPT), "a.map.rpt"},
        {FIO_PATH("a.c").extension(FIO_EXTENSION_TAR, "gz"), "a.tar.gz"},
        {FIO_PATH("a.c").extension(FIO_EXTENSION_NONE, "gz"), "a"},
        {FIO_PATH("/a/old.c").filename("/x/f"), "/a/x/f"},
        {FIO_PATH("/").filename("/x/f"), "/x/f"},
        {FIO_PATH("/a/old.c").filename(""), "/a/"},
        {FIO_PATH("/a/b/f").tail("c"), "/a/c/f"},
        {FIO_PATH("abc/").tail("c"), "c/"},
        {FIO_PATH("/").tail("c"), "/c/"},
        {FIO_PATH("/a/b/f").path_separator('\\'), R"(\a\b\f)"},
        {FIO_PATH("C:/a/f").change_path_separators_for_windows_api(), R"(C:\a\f)"},
        {FIO_PATH("C:/a/f").change_path_separators_for_windows_api().base("g"), "C:/a/g"},
        {FIO_PATH("/a/f.txt").cd(".."), "/f.txt"},
        {FIO_PATH("/a/f.txt").cd("/x"), "/x/f.txt"},
        {FIO_PATH("/a/f.txt").cd("12:30"), "/a/12:30/f.txt"},
        {FIO_PATH("C:/a/f").cd("x:y:z"), "x:/a/y:z/f"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(FioPath, IndexesLevels) {
    const FIO_PATH path("/a/b/f");
    EXPECT_EQ((NAMES{path[-1], path[0], path[1], path[2], path.tail()}), (NAMES{"", "a", "b", "", "b"}));
    EXPECT_EQ(FIO_PATH("//srv/share/").levels(), 2);
    EXPECT_EQ(FIO_PATH("/").tail(), "");
    EXPECT_TRUE(FIO_PATH(R"(\\srv\share\f)").absolute());
    EXPECT_FALSE(FIO_PATH::is_unc_path(R"(\/x)"));
}

TEST(FioPath, HoldsTheLengthLimit) {
    FIO_PATH longest(std::string(1023, 'a'));
    EXPECT_TRUE(longest.is_legal_length());
    const FIO_PATH refused(std::string(1024, 'a'));
    EXPECT_FALSE(refused.is_legal_length());
    EXPECT_EQ(refused.fullpath(), "");

    longest.extension("c");
    EXPECT_EQ(longest.access_fullpath().size(), 1025U);
    EXPECT_INTERNAL_ERROR(longest.fullpath(), "must be shorter than 1024 characters\nPath (length 1025): aaa");
}

TEST(FioPath, AssignmentResetsWhatConstructionKeeps) {
    FIO_PATH source("a/f");
    source.path_separator('\\');
    FIO_PATH assigned(std::string(1024, 'a'));
    assigned = source;
    EXPECT_EQ(assigned.path_separator(), '/');
    EXPECT_TRUE(assigned.is_legal_length());

    FIO_PATH moved(std::move(source));
    EXPECT_EQ(moved.path_separator(), '\\');
    EXPECT_FALSE(source.is_legal_length());  // NOLINT(bugprone-use-after-move): the moved-from state is checked

    moved = "some/rather/long/directory/f.c";
    moved = moved.access_fullpath();
    EXPECT_EQ(moved.fullpath(), R"(some\rather\long\directory\f.c)");
}

TEST(FioPath, SimplifiesAlikeWithEitherAlgorithm) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/./b/../c/x.txt", "/a/c/x.txt"},
        {"../a/../../x", "../../x"},
        {"/../x", "/x"},
        {"C:a/../b/f", "C:/b/f"},
        {"//srv/share/../d/f", "//srv/d/f"},
        {R"(\\srv\share\f)", "//srv/share/f"},
        {"a/b/..", "a/"},
        {"a/f.", "a/f."},
        {"a/..x", "a/..x"},
        {"./a:b", "./a:b"},
        {"..", ".."},
    };
    for (const bool old_algorithm : {false, true}) {
        old_algorithm ? setenv("fio_old_simplify", "", 1) : unsetenv("fio_old_simplify");
        for (const auto& [before, after] : cases) {
            EXPECT_EQ(flattened(before), after);
        }
    }
}

TEST(FioPath, BecomesAbsolute) {
    const std::string here = lines_of(shell("pwd -P")).front();
    const std::string cases[][3] = {
        {"src/a.c", "C:/work", "C:/work/src/a.c"},
        {"/x/f", "D:/w", "D:/x/f"},
        {"//srv/share/a.c", "D:/w", "//srv/share/a.c"},
        {"a/b", "/", "/a/b"},
        {"..", "/a/b", "/a/"},
        {"f", "", here + "/f"},
    };
    for (const auto& [text, base, expected] : cases) {
        FIO_PATH path(text);
        path.become_absolute(base);
        EXPECT_EQ(path.fullpath(), expected);
    }
    EXPECT_EQ(FIO_PATH::canonical("a\\..\\f").value(), here + "/f");
    EXPECT_FALSE(FIO_PATH::canonical("C:/f").has_value());
}

TEST(FioPath, RelatesToADirectory) {
    const char* const cases[][3] = {
        {"C:/a/b/x.txt", "C:/a/c", "../b/x.txt"},
        {"C:/A/B/x", "c:/a/", "B/x"},
        {"/A/x", "/a", "../A/x"},
        {"/a/b/x", "C:/a/", "b/x"},
        {"C:/a/", "C:/a/", ""},
        {"C:/a/b/x", "C:/", "/a/b/x"},
        {"C:/a/x.txt", "D:/a/", "C:/a/x.txt"},
        {"a/x", "/a/", "a/x"},
        {"//srv/share/a/x", "//srv/share/", "//srv/share/a/x"},
    };
    for (const auto& [path, directory, expected] : cases) {
        EXPECT_EQ(FIO_PATH(path).get_relative_to(directory), expected);
    }
    EXPECT_EQ(FIO_PATH("C:/a/x").path_separator('\\').get_relative_to("C:/c/"), R"(..\a/x)");
}

TEST(FioPath, NamesTheSamePlacesAsPython) {
    std::mt19937 random(5);
    const auto random_path = [&random] {
        const char* const levels[] = {"a", "A", "b.", "..", "..", ".", "...", "1:2", "c:d", ".h"};
        std::string text;
        for (auto count = random() % 6 + 1; count > 0; --count) {
            text.append("/").append(levels[random() % std::size(levels)]);
        }
        return text;
    };
    std::string input;
    for (int round = 0; round < 2000; ++round) {
        const std::string path = random_path();
        const std::string origin = random_path();
        const std::string relative = "." + random_path();
        input += path + '|' + origin + '|' + FIO_PATH(path).get_relative_to(origin) + '|' + flattened(path) + '|' +
                 relative + '|' + flattened(relative) + '\n';
    }
    const char* const judge = R"(
import sys
from os.path import join, normpath
lines = sys.stdin.read().splitlines()
for line in lines:
    path, origin, way, flat, relative, flat_relative = line.split('|')
    if (normpath(join(origin, way)) != normpath(path) or flat.rstrip('/') != normpath(path).rstrip('/')
            or normpath(flat_relative) != normpath(relative)):
        print(line)
print(len(lines)))";
    EXPECT_EQ(output_of({"python3", "-c", judge}, {.input = input}), "2000\n");
}

TEST(FioPath, ComparesAsFileIdentity) {
    EXPECT_TRUE(FIO_PATH("C:/A/File.TXT") == "c:/a/file.txt");
    EXPECT_TRUE(FIO_PATH(R"(\\SRV\s\f)") == "//srv/s/f");
    EXPECT_TRUE(FIO_PATH("a/../f") == FS::get_current_directory() + "/f");
    EXPECT_TRUE(FIO_PATH("a/b/..") == "a/");
    EXPECT_TRUE(FIO_PATH("/d/A.v") != "/d/a.v");
    EXPECT_TRUE(FIO_PATH("/d/a.v") < "/d/B.v");
    EXPECT_TRUE(FIO_PATH(std::string(1020, 'a') + "/f") != std::string(1020, 'b') + "/f");
}

TEST(FioPath, OrderIsStrictAndWeakOverMixedForms) {
    const FIO_PATH paths[] = {"a",    "A",    "./a", "/a",    "/A",    "/b",       "/B/../a", "C:/a", "c:/A",
                              "C:/b", "D:/a", "",    "//s/a", "//S/A", "\\\\s\\a", "/_",      "..",   "C:a"};
    const auto equivalent = [](const FIO_PATH& a, const FIO_PATH& b) { return !(a < b) && !(b < a); };
    for (const FIO_PATH& a : paths) {
        for (const FIO_PATH& b : paths) {
            ASSERT_FALSE(a < b && b < a);
            ASSERT_EQ(equivalent(a, b), a == b) << a.fullpath() << ' ' << b.fullpath();
            for (const FIO_PATH& c : paths) {
                ASSERT_TRUE(!(a < b && b < c) || a < c);
                ASSERT_TRUE(!(equivalent(a, b) && equivalent(b, c)) || equivalent(a, c));
            }
        }
    }
}

TEST(FioPathText, SplitsAndJoinsInBuffers) {
    char drive[3], directory[1025], extension[257], joined[32];
    EXPECT_TRUE(FS::splitpath("C:d\\f.tar.gz", drive, directory, nullptr, extension));
    EXPECT_EQ((NAMES{drive, directory, extension}), (NAMES{"C:", "d\\", ".gz"}));
    EXPECT_TRUE(FS::splitpath(("f." + std::string(900, 'e')).c_str(), nullptr, nullptr, nullptr, extension));
    EXPECT_EQ(std::string(extension).size(), 256U);
    EXPECT_FALSE(FS::splitpath(std::string(1024, 'a').c_str(), drive, directory, nullptr, extension));
    EXPECT_EQ((NAMES{drive, directory, extension}), (NAMES{"", "", ""}));

    FS::makepath(joined, "C", "x", "f", "txt");
    EXPECT_STREQ(joined, "C:x/f.txt");
    FS::makepath(joined, nullptr, "x\\", "f", nullptr);
    EXPECT_STREQ(joined, "x\\f");
}

}  // namespace
}  // namespace fio_testing
