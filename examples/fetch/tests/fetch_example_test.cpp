#include <gmock/gmock.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/random_bytes.h"
#include "testing/wait_until.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace brenvox_testing;
using testing::HasSubstr;

constexpr const char* BUNDLE = "installation/common/misc/cacert.pem";

// An installation of its own, which trusts the server: the libraries find their data from where nuk_gen lies.
CHILD_OPTIONS install_trusting(const NGINX& server) {
    write_file(BUNDLE, read_file(server.certificate()));
    fs::create_directory("installation/bin64");
    for (const std::string name : {"libnuk_gen.so", "fetch_example"}) {
        fs::copy_file(staged_file(name), "installation/bin64/" + name);
    }
    return {.environment = {{"LD_LIBRARY_PATH", fs::absolute("installation/bin64:").string() + staged_file("")}}};
}

TEST(FetchExample, KilledAgainAndAgainItStillEndsWithTheRightFiles) {
    NGINX server("limit_rate 4m;");
    const CHILD_OPTIONS options = install_trusting(server);

    std::vector<std::string> command{
        "installation/bin64/fetch_example", "--dir", "out", "--jobs", "6", "--md5", "sums"};
    for (int i = 0; i < 30; ++i) {
        const std::string name = std::to_string(i);
        write_file(server.root() / name, random_bytes(i % 10 == 0 ? 6'000'000 : 50'000 * i, i));
        command.push_back(server.tls_url() + name);
    }
    write_file("sums", output_of({"sh", "-c", "md5sum *"}, {.directory = server.root().path()}));

    for (const uintmax_t size : {1, 1'000'000, 2'500'000}) {
        CHILD_PROCESS interrupted(command, options);
        ASSERT_TRUE(wait_until([&] { return file_exists("out/0") && fs::file_size("out/0") >= size; }))
            << interrupted.err();
    }
    EXPECT_THAT(output_of(command, options), HasSubstr("0: complete, resumed at byte "));
    EXPECT_EQ(run_child({"diff", "-r", "out", server.root().path()}).out, "");
    EXPECT_THAT(output_of(command, options), HasSubstr("29: already complete, digest verified"));
}

// Files that are already under way go on, but no later transfer goes without checking the server.
TEST(FetchExample, TrustsNoServerOnceTheBundleIsGone) {
    NGINX server("limit_rate 1m;");
    const CHILD_OPTIONS options = install_trusting(server);
    write_file(server.root() / "slow", random_bytes(2'000'000));
    write_file(server.root() / "secret", "content");

    CHILD_PROCESS fetch({"installation/bin64/fetch_example", "--dir", "out", "--jobs", "1", server.url() + "slow",
                         server.tls_url() + "secret"},
                        options);
    ASSERT_TRUE(wait_until([] { return file_exists("out/slow") && fs::file_size("out/slow") > 0; }));
    fs::remove(BUNDLE);
    const CHILD_RESULT result = fetch.wait();
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("secret: failed: error setting certificate file"));
    EXPECT_THAT(result.err, HasSubstr("(code 77)"));
    EXPECT_FALSE(file_exists("out/secret"));
}

TEST(FetchExample, SaysWhyItFails) {
    NGINX server;
    write_file(server.root() / "a", "content");
    write_file("sums", std::string(32, '0') + "  a\n");
    write_file("blocked/a/file", "");
    const std::string a = server.url() + "a";
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{a, server.url() + "missing"}, "missing: failed: the server answered 404"},
        {{"--md5", "sums", a}, "a: failed: its MD5 digest is wrong"},
        {{"--dir", "blocked", a}, "a: failed: cannot write blocked/a: a directory is no place for a download"},
        {{"--proxy", "::::", a}, "--proxy needs [user[:password]@]host[:port]"},
        {{"--proxy", "user:secret@host:99999", a}, "with a port from 1 to 65535\n"},
        {{"--proxy", "host:80x", a}, "--proxy needs"},
        {{server.tls_url() + "untrusted"}, "certificate"},
        {{a + "/.."}, "must end in a file name"},
        {{server.url() + "..\\escape"}, "must end in a file name"},
        {{"http://host.invalid"}, "must end in a file name"},
        {{a, a + "?again"}, "both be saved as a"},
        {{"--jobs", "0", a}, "--jobs needs a positive number"},
        {{a, "--dir"}, "--dir needs a value"},
    };
    for (auto [command, complaint] : cases) {
        command.insert(command.begin(), staged_file("fetch_example"));
        const CHILD_RESULT result = run_child(command);
        EXPECT_EQ(result.exit_code, 1) << complaint;
        EXPECT_THAT(result.err, HasSubstr(complaint));
        EXPECT_THAT(result.err, testing::Not(HasSubstr("secret")));
    }
}

// Off a terminal, a line a file once they are done, each saying what the run did; a failed transfer leaves no file
// that was not there before, but an empty file that was stays.
TEST(FetchExample, SaysWhatBecameOfEachFile) {
    NGINX server;
    for (const std::string name : {"new", "part", "whole"}) {
        write_file(server.root() / name, "content");
    }
    write_file("out/part", "con");
    write_file("out/whole", "content");
    write_file("out/kept", "");
    fs::create_directory("out/folder");
    std::vector<std::string> command{staged_file("fetch_example"), "--dir", "out"};
    for (const std::string name : {"new", "part", "whole", "folder", "missing", "kept"}) {
        command.push_back(server.url() + name);
    }
    command.push_back("http://127.0.0.1:1/refused");
    const CHILD_RESULT result = run_child(command);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "new: complete\npart: complete, resumed at byte 3\nwhole: already complete\n");
    EXPECT_THAT(
        result.err,
        testing::AllOf(HasSubstr("folder: failed: cannot write out/folder: a directory is no place for a download\n"),
                       HasSubstr("missing: failed: the server answered 404\n"),
                       HasSubstr("kept: failed: the server answered 404\n"),
                       HasSubstr("refused: failed: Failed to connect")));
    EXPECT_THAT(result.err, testing::Not(HasSubstr("resum")));
    EXPECT_EQ(list_directory("out"), (std::vector<std::string>{"folder", "kept", "new", "part", "whole"}));
    EXPECT_EQ(read_file("out/part"), "content");
}

// The lists that md5sum -c reads, and some that it refuses: fetch_example must judge each as md5sum does.
TEST(FetchExample, ReadsTheDigestListsThatMd5sumReads) {
    NGINX server;
    write_file(server.root() / "f.bin", "content\n");
    const std::string sum = output_of({"md5sum", "f.bin"}, {.directory = server.root().path()}).substr(0, 32);
    std::string upper = sum;
    std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    const std::string wrong = std::string(32, '0');
    const std::string lists[] = {
        sum + "  f.bin\n",
        sum + "  f.bin\r\n",
        sum + " *f.bin\r\n",
        "MD5 (f.bin) = " + sum + "\n",
        "MD5 (f.bin) = " + sum + "\r\n",
        "MD5(f.bin)=" + sum,
        upper + "  ./f.bin\n",
        "# made by hand\r\n" + sum + "\tf.bin\r\n",
        "  \\" + sum + "  f.bin\n",
        wrong + "  f.bin\r\n",
        "MD5 (f.bin) = " + wrong + "\n",
        "md5 (f.bin) = " + sum + "\n",
        sum + "  f.bin \n",
        sum + "  g.bin\r\n",
    };
    for (const std::string& list : lists) {
        write_file("out/list", list);
        std::filesystem::copy_file(server.root() / "f.bin", "out/f.bin", fs::copy_options::overwrite_existing);
        const int reference = run_child({"md5sum", "-c", "list"}, {.directory = "out"}).exit_code;
        const CHILD_RESULT ours =
            run_child({staged_file("fetch_example"), "--dir", "out", "--md5", "out/list", server.url() + "f.bin"});
        EXPECT_EQ(ours.exit_code, reference == 0 ? 0 : 1) << list << ours.err;
    }
}

// Two runs of one download at once, as from two terminals: the second finds the file in use and says so, whatever
// name leads it there, and the first makes it whole.
TEST(FetchExample, ASecondRunIntoTheSameFileSaysItIsInUse) {
    // Slow enough that the first run is still writing while six more start, also under the thread sanitizer.
    NGINX server("limit_rate 100k;");
    write_file(server.root() / "big", random_bytes(3'000'000));
    write_file("sums", output_of({"md5sum", "big"}, {.directory = server.root().path()}));
    const auto fetch_into = [&](const std::string& directory) {
        return std::vector<std::string>{staged_file("fetch_example"), "--dir", directory, "--md5", "sums",
                                        server.url() + "big"};
    };
    const std::vector<std::string> command = fetch_into("out");
    CHILD_PROCESS first(command);
    ASSERT_TRUE(wait_until([] { return file_exists("out/big") && fs::file_size("out/big") > 0; }));
    fs::create_directory_symlink("out", "alias");
    fs::create_directory("linked");
    fs::create_hard_link("out/big", "linked/big");
    const std::string spellings[] = {"out", "out/../out", "./out/", "alias", fs::absolute("out").string(), "linked"};
    for (const std::string& directory : spellings) {
        const CHILD_RESULT second = run_child(fetch_into(directory));
        EXPECT_EQ(second.exit_code, 1) << directory;
        EXPECT_THAT(second.err, HasSubstr("big: failed: cannot write "));
        EXPECT_THAT(second.err, HasSubstr("/big: another download is writing it\n")) << directory;
    }
    EXPECT_EQ(list_directory("out"), std::vector<std::string>{"big"});
    const CHILD_RESULT done = first.wait();
    EXPECT_EQ(done.exit_code, 0) << done.err;
    EXPECT_EQ(done.out, "big: complete, digest verified\n");
    EXPECT_TRUE(read_file("out/big") == read_file(server.root() / "big"));
    EXPECT_EQ(output_of(command), "big: already complete, digest verified\n");
}

// An answer that gives no total (a 416 without one, a range ending in "/*") cannot tell that the file is whole; its
// digest can. Without a digest, or with another, the run still fails.
TEST(FetchExample, ADigestTellsWhatAnAnswerWithoutATotalCannot) {
    SCRIPTED_SERVER server;
    const std::string whole = "abcdef";
    const std::string sum = output_of({"md5sum"}, {.input = whole}).substr(0, 32);
    write_file("right", sum + "  answer\n");
    write_file("wrong", std::string(32, '0') + "  answer\n");
    write_file("other", sum + "  another\n");
    const struct {
        const char* before;
        const char* answer;
        const char* list;
        int exit_code;
        const char* said;
    } cases[] = {
        {"abcdef", "status=416", "right", 0,
         "answer: already complete, digest verified (the server did not say how long the file is)\n"},
        {"abcdef", "status=416&Content-Range=bytes+*/*", "right", 0, "answer: already complete, digest verified"},
        {"abcdef", "status=416", "", 1, "answer: failed: The server did not say how long the file is (code 36)"},
        {"abcdef", "status=416", "wrong", 1, "(code 36), and its MD5 digest does not match\n"},
        {"abcde", "status=416", "right", 1, "(code 36), and its MD5 digest does not match\n"},
        {"abc", "status=206&body=def&Content-Range=bytes+3-5/*", "right", 0,
         "answer: complete, resumed at byte 3, digest verified (the server did not say how long the file is)\n"},
        {"abc", "status=206&body=def&Content-Range=bytes+3-5/*", "", 1, "(code 18)"},
        {"abc", "status=206&body=de&Content-Range=bytes+3-4/*", "right", 1,
         "(code 18), and its MD5 digest does not match"},
        {"abcdef", "status=416", "other", 1, "(code 36), and no digest is listed for it"},
    };
    for (const auto& [before, answer, list, exit_code, said] : cases) {
        write_file("out/answer", before);
        std::vector<std::string> command{staged_file("fetch_example"), "--dir", "out"};
        if (*list != '\0') {
            command.insert(command.end(), {"--md5", list});
        }
        command.push_back(server.url() + "/answer?" + answer);
        const CHILD_RESULT result = run_child(command);
        EXPECT_EQ(result.exit_code, exit_code) << answer << ' ' << list << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr(said)) << answer << ' ' << list;
    }
}

// A bar shows what the file holds: one whose answer was an error page stays empty.
TEST(FetchExample, DrawsBarsOnATerminal) {
    NGINX server("limit_rate 1m;");
    write_file(server.root() / "a", random_bytes(2'000'000));
    const std::string screen =
        run_child({"script", "-qec",
                   staged_file("fetch_example") + ' ' + server.url() + "a " + server.url() + "missing", "/dev/null"})
            .out;
    EXPECT_THAT(screen, testing::AllOf(HasSubstr("[#"), HasSubstr("a: complete"), HasSubstr("missing  ")));
    EXPECT_THAT(screen, testing::Not(testing::ContainsRegex("missing +\\[#")));
}

}  // namespace
