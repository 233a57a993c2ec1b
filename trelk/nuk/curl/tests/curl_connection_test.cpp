#include "trelk/nuk/curl/curl_connection.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "testing/wait_until.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/curl/curl_async_connection.h"
#include "trelk/nuk/curl/curl_no_redirect.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace {

using namespace brenvox_testing;
using namespace std::string_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using RESULT = CURL_BASE_CONNECTION::RESULT;

// Notes its waits instead of taking them.
class IMPATIENT_CONNECTION : public CURL_BASE_CONNECTION {
public:
    explicit IMPATIENT_CONNECTION(const std::string& url, int attempts = 2)
        : CURL_BASE_CONNECTION(url.c_str(), false, attempts, false) {}

    std::vector<int> waits;

private:
    void wait_before_retry(int milliseconds) override { waits.push_back(milliseconds); }
};

class CurlConnection : public testing::Test {
protected:
    const SCOPED_SETTINGS m_settings{"curl_max_retries", "curl_connection_timeout", "curl_timeout"};
    SCRIPTED_SERVER m_server;
    IMPATIENT_CONNECTION m_connection{m_server.url()};
};

// Sends every method in turn; `finish` gives the result of the request just made.
void expect_every_method(CURL_BASE_CONNECTION& connection, const std::function<RESULT(RESULT)>& finish) {
    write_file("a.txt", "content");
    const CURL_BASE_CONNECTION::FIELDS fields{{"a b", "x&y"}, {"c", ""}};
    EXPECT_EQ(finish(connection.request_post("echo", "a\0b"s)), RESULT(200, "POST a\0b"s));
    EXPECT_EQ(finish(connection.request_upload("echo", "a.txt", "f")).second,
              "POST [('f', 'content'), ('f', 'a.txt')]");
    EXPECT_EQ(finish(connection.request_delete("echo")).second, "DELETE ");
    EXPECT_EQ(finish(connection.request_put("echo", fields)).second, "PUT a%20b=x%26y&c=");
    EXPECT_EQ(finish(connection.request_get("httpd.tar")).second, "GET ");
    EXPECT_EQ(finish(connection.request_patch("echo", "x")).second, "PATCH x");
    EXPECT_EQ(finish(connection.request_post("echo", "")).second, "POST ");
}

TEST_F(CurlConnection, NoRequestLeavesAnythingToTheNext) {
    expect_every_method(m_connection, [](RESULT result) { return result; });
    EXPECT_EQ(m_connection.request_upload("echo", "none", "f"),
              RESULT(-1, "Local filename none does not exist or is not accessible."));
    EXPECT_INTERNAL_ERROR(m_connection.request_get(nullptr), "resource != NULL");
}

TEST_F(CurlConnection, UploadsOnlyAReadableRegularFile) {
    write_file("dir/a.txt", "content");
    ASSERT_EQ(symlink("dir/a.txt", "link"), 0);
    EXPECT_EQ(m_connection.request_upload("echo", "link", "f").second, "POST [('f', 'content'), ('f', 'link')]");

    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // Regular, but even its owner may only write to it.
    const std::string write_only = "/proc/sys/vm/compact_memory";
    ASSERT_TRUE(std::filesystem::is_regular_file(write_only));
    for (const std::string& path : {"dir"s, "pipe"s, write_only, "dangling"s}) {
        if (path == "dangling") {
            ASSERT_EQ(symlink("none", "dangling"), 0);
        }
        EXPECT_EQ(m_connection.request_upload("echo", path, "f"),
                  RESULT(-1, "Local filename " + path + " does not exist or is not accessible."));
    }
}

TEST_F(CurlConnection, AnAsynchronousOneDoesTheSameOnAWorker) {
    static int completions;
    completions = 0;
    const auto count = [](void*) -> void* { return ++completions, nullptr; };
    CURL_ASYNC_CONNECTION connection(m_server.url().c_str(), +count, false);
    EXPECT_TRUE(connection.is_complete());
    expect_every_method(connection, [&](const RESULT& at_once) {
        EXPECT_EQ(at_once.first, 0);
        EXPECT_TRUE(wait_until([&] { return connection.is_complete(); }));
        return connection.get_result();
    });
    EXPECT_EQ(completions, 7);

    // Neither the next request nor the destructor may run beside a worker.
    connection.request_get("echo");
    connection.request_upload("echo", "a.txt", "f");
}

TEST_F(CurlConnection, RetriesWithGrowingWaitsAndKeepsOnlyTheLastBody) {
    EXPECT_EQ(m_connection.request_get("flaky"), RESULT(200, "done"));
    EXPECT_EQ(m_connection.request_get("answer?status=404&body=no"), RESULT(404, "no"));
    EXPECT_EQ(m_connection.waits, std::vector{22750});

    IMPATIENT_CONNECTION persistent(m_server.url(), 40);
    EXPECT_EQ(persistent.request_get("answer?status=429&body=later"), RESULT(429, "later"));
    ASSERT_EQ(persistent.waits.size(), 39U);
    EXPECT_EQ(std::vector(persistent.waits.begin(), persistent.waits.begin() + 3), (std::vector{22750, 28500, 10000}));
    EXPECT_EQ(persistent.waits.back(), INT_MAX);

    cfg_set_int_value("curl_max_retries", 0);
    EXPECT_EQ(m_connection.request_get("echo"), RESULT(0, ""));
}

TEST_F(CurlConnection, AFailureInsideLibcurlIsNeverASuccess) {
    cfg_set_int_value("curl_max_retries", 1);
    cfg_set_int_value("curl_connection_timeout", -1);
    cfg_set_int_value("curl_timeout", 1);
    EXPECT_EQ(m_connection.request_get("answer?body=cut&length=9"), RESULT(-1, "18"));
    EXPECT_EQ(m_connection.request_get_fast_timeout("stall"), RESULT(0, "28"));

    const NGINX untrusted;
    EXPECT_EQ(m_connection.request_get(untrusted.tls_url().c_str()), RESULT(0, "60"));
    EXPECT_EQ(CURL_NO_REDIRECT("", false).request_redirect_url(untrusted.tls_url()), RESULT(-1, ""));
}

TEST_F(CurlConnection, SendsHeadersAndCollectsCookies) {
    m_connection.set_header("X-Job", "7");
    m_connection.request_get("answer?Set-Cookie=csrftoken%3Dold;+Path%3D/");
    m_connection.request_get("answer?set-cookie=csrftoken%3Dnew1&X-Set-Cookie=csrftoken%3Dother");
    EXPECT_EQ(m_connection.get_csrf_token(), "new1");
    EXPECT_THAT(m_connection.request_get("headers").second,
                AllOf(HasSubstr("X-Job: 7"), HasSubstr("User-Agent: Brenvox "), HasSubstr("Cookie: csrftoken=new1"),
                      Not(HasSubstr("Set-Cookie"))));

    m_connection.clear_headers();
    EXPECT_EQ(m_connection.get_csrf_token(), "");
    EXPECT_THAT(m_connection.request_get("headers").second, Not(HasSubstr("X-Job")));
}

// A header is one line: a name or value that would end it, or a name that holds its own colon, is refused, and the
// server receives none of it, while the headers set before stay as they were.
TEST_F(CurlConnection, RefusesAHeaderThatWouldBreakItsLine) {
    ASSERT_TRUE(m_connection.set_header("X-Note", "kept"));
    const std::pair<std::string, std::string> refused[] = {
        {"X-Note", "a\r\nX-Injected: 1"},
        {"X-Note", "a\nX-Injected: 1"},
        {"X-Note", "a\rX-Injected: 1"},
        {"X-Note", "a\0X-Injected: 1"s},
        {"X-Injected: 1\r\nX-Note", "b"},
        {"X-Injected: 1", "b"},
        {"", "X-Injected"},
        {"Set-Cookie", "a=1\r\nX-Injected: 1"},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_FALSE(m_connection.set_header(name, value)) << name << value;
    }
    const std::string seen = m_connection.request_get("headers").second;
    EXPECT_THAT(seen, AllOf(HasSubstr("X-Note: kept"), Not(HasSubstr("X-Injected")), Not(HasSubstr("Cookie"))));
    // A value may hold any other byte, blanks and tabs among them.
    EXPECT_TRUE(m_connection.set_header("X-Note", "a\tb c: d"));
    EXPECT_THAT(m_connection.request_get("headers").second, HasSubstr("X-Note: a\tb c: d"));
}

TEST_F(CurlConnection, FollowsRedirectsUnlessAskedNotTo) {
    const char* redirect = "answer?status=302&body=moved&Location=/echo";
    EXPECT_EQ(m_connection.request_post(redirect, ""), RESULT(200, "POST "));
    EXPECT_EQ(CURL_NO_REDIRECT(m_server.url().c_str(), false).request_redirect_url(redirect), RESULT(302, "moved"));
}

TEST_F(CurlConnection, ShowsNoSecretInItsLogOrTrace) {
    const std::string proxy = "me:p@ss:%41@" + m_server.url().substr("http://"s.size());
    const std::string encoded = output_of({"base64", "-w0"}, {.input = "me:p@ss:%41"});
    const CHILD_RESULT child = run_forked([&] {
        CURL_BASE_CONNECTION connection("http://user:hidden@far.invalid", CURL_PROXY_INFO::from_string(proxy), true, 1,
                                        false);
        connection.start_logging("log");
        connection.request_get("answer?Set-Cookie=id%3D%68idden");
        std::puts(connection.request_post("headers?password=hidden", R"({"password":"hidden"})").second.c_str());
    });
    EXPECT_THAT(child.out, AllOf(HasSubstr("Proxy-Authorization: Basic " + encoded), HasSubstr("id=hidden"),
                                 HasSubstr("Referer: http://far.invalid\n")));
    EXPECT_THAT(child.err, HasSubstr("> Proxy-Authorization: *****"));
    EXPECT_THAT(read_file("log"), HasSubstr("POST http://user:*****@far.invalid/headers?password=*****\n"));
    EXPECT_THAT(child.err + read_file("log"), AllOf(Not(HasSubstr("hidden")), Not(HasSubstr("p@ss")),
                                                    Not(HasSubstr("p%40ss")), Not(HasSubstr(encoded))));
}

TEST(CurlWithoutLibcurl, TheLibraryStillLoads) {
    EXPECT_THAT(output_of({"readelf", "-d", staged_file("libnuk_curl.so")}),
                testing::Not(testing::ContainsRegex("libcurl|libnuk_curl_drl")));
}

TEST(CurlWithoutLibcurl, ReportsNotLoadedAndSendsNothing) {
    // A loader that finds nothing, for this test only.
    struct NO_LIBRARIES {
        NO_LIBRARIES() {
            thr_drl_register_funcs([](const char*) -> THR_DRL_HANDLE { return 0; }, [](THR_DRL_HANDLE) { return 1; });
        }
        ~NO_LIBRARIES() { thr_drl_register_funcs(nullptr, nullptr); }
        NO_LIBRARIES(const NO_LIBRARIES&) = delete;
        NO_LIBRARIES& operator=(const NO_LIBRARIES&) = delete;
    } const no_libraries;
    IMPATIENT_CONNECTION connection("http://far.invalid");
    EXPECT_FALSE(connection.loaded());
    EXPECT_THAT(connection.get_load_error(), HasSubstr("nuk_curl_drl"));
    EXPECT_EQ(connection.request_post("x", CURL_BASE_CONNECTION::FIELDS{{"a", "b"}}), RESULT(-1, "100"));

    std::string version;
    connection.get_curl_ssl_version(version, 0);
    EXPECT_EQ(version, "OpenSSL/1.1.1a");
}

}  // namespace
