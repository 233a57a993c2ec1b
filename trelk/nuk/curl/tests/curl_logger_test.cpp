#include "trelk/nuk/curl/curl_logger.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"

namespace {

using namespace brenvox_testing;

constexpr size_t TIME_LENGTH = 24;

TEST(CurlLogger, AppendsTheLinesThatItsLevelAdmits) {
    write_file("log", "old\n");
    CURL_LOGGER opened("log", CURL_LOGGER::LEVEL_WARNING);
    EXPECT_FALSE(opened.writes(CURL_LOGGER::LEVEL_ERROR));
    EXPECT_FALSE(opened.writes(CURL_LOGGER::LEVEL_NONE));
    EXPECT_FALSE(opened.error("closed"));
    ASSERT_TRUE(opened.open());
    EXPECT_TRUE(opened.writes(CURL_LOGGER::LEVEL_WARNING));
    EXPECT_FALSE(opened.writes(CURL_LOGGER::LEVEL_INFO));

    CURL_LOGGER log = std::move(opened);
    EXPECT_FALSE(opened.writes(CURL_LOGGER::LEVEL_ERROR));  // NOLINT(bugprone-use-after-move): it writes nothing
    EXPECT_FALSE(opened.error("moved away"));               // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(log.info("too fine"));
    log.set_log_level(CURL_LOGGER::LEVEL_DEBUG);
    EXPECT_TRUE(log.writes(CURL_LOGGER::LEVEL_DEBUG));
    EXPECT_TRUE(log.debug("%d", 7));
    log.close();
    EXPECT_FALSE(log.writes(CURL_LOGGER::LEVEL_ERROR));
    EXPECT_FALSE(log.error("closed again"));
    EXPECT_EQ(read_file("log").erase(4, TIME_LENGTH), "old\n DEBUG: 7\n");
}

TEST(CurlLogger, TellsWhenLinesGoNowhere) {
    EXPECT_FALSE(CURL_LOGGER("").open());
    EXPECT_FALSE(CURL_LOGGER("no/such/directory").open());
    CURL_LOGGER full("log", CURL_LOGGER::LEVEL_ERROR);
    ASSERT_TRUE(full.open());
    EXPECT_EQ(run_forked([&] {
                  const FULL_DISK disk(0);
                  _exit(full.error("lost") ? 1 : 0);
              }).exit_code,
              0);
    EXPECT_EQ(read_file("log"), "");
}

TEST(CurlLogger, MasksEveryPasswordBeforeCuttingAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"password" : "a\"b", "user" : "me", "password":"c"})",
         R"({"password" : "*****", "user" : "me", "password":"*****"})"},
        {R"("password": "never closed\)", R"("password": "*****)"},
        {"a=1&password=x%20y&b=2 password=", "a=1&password=*****&b=2 password=*****"},
        {"https://me:p@ss@host:8/a@b http://host:80/a@b", "https://me:*****@host:8/a@b http://host:80/a@b"},
        {R"(the "password" is "long")", R"(the "password" is "long")"},
        {R"({"Password": "a2", "PASSWORD":"a3"} PASSWORD=a4&PassWord=a5)",
         R"({"Password": "*****", "PASSWORD":"*****"} PASSWORD=*****&PassWord=*****)"},
        {"https://ME:A1@host/", "https://ME:*****@host/"},
        {R"({"password":")" + std::string(5000, 's') + "\"}", R"({"password":"*****"})"},
        {std::string(5000, 'x'), std::string(4095, 'x')},
    };
    for (const auto& [message, logged] : cases) {
        std::filesystem::remove("log");
        CURL_LOGGER log("log", CURL_LOGGER::LEVEL_INFO);
        ASSERT_TRUE(log.open() && log.info("%s", message.c_str()));
        EXPECT_EQ(read_file("log").substr(TIME_LENGTH), " INFO: " + logged + '\n');
    }
}

}  // namespace
