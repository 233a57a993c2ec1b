#include "trelk/nuk/curl/curl_proxy_info.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(CurlProxyInfo, SplitsATextIntoItsFourParts) {
    const std::pair<const char*, const char*> cases[] = {{"me:p@s:s@host:8080", "me|p@s:s|host|8080"},
                                                         {"me@host:1", "me||host|1"},
                                                         {"host", "||host|80"},
                                                         {"host:", "||host:|80"},
                                                         {"me:@host@", "me:||host@|80"},
                                                         {"", "|||80"}};
    for (const auto& [text, parts] : cases) {
        const CURL_PROXY_INFO proxy = CURL_PROXY_INFO::from_string(text);
        EXPECT_EQ(proxy.get_proxy_username() + '|' + proxy.get_proxy_password() + '|' + proxy.get_proxy_host() + '|' +
                      proxy.get_proxy_port(),
                  parts);
    }
}

TEST(CurlProxyInfo, OnlyTheUntouchedTextAndTheUsersOwnKeyGiveThePasswordBack) {
    const std::string text = CURL_PROXY_INFO::encrypt("pässword");
    EXPECT_NE(text, CURL_PROXY_INFO::encrypt("pässword"));
    EXPECT_EQ(CURL_PROXY_INFO("host", "80", "me", text).get_proxy_password(), "pässword");
    EXPECT_EQ(CURL_PROXY_INFO::decrypt("plain"), "");
    for (size_t at = 0; at < text.size(); at += 3) {
        std::string changed = text;
        changed[at] = text[at] == '0' ? '1' : '0';
        EXPECT_EQ(CURL_PROXY_INFO::decrypt(changed), "");
    }

    const fs::path key = fs::path(std::getenv("HOME")) / ".local/share/brenvox/password.key";
    fs::permissions(key, fs::perms::group_read, fs::perm_options::add);
    EXPECT_EQ(CURL_PROXY_INFO::decrypt(text), "");
    EXPECT_EQ(CURL_PROXY_INFO::encrypt("x"), "");

    fs::remove(key);
    EXPECT_NE(CURL_PROXY_INFO::encrypt("x"), "");
    EXPECT_EQ(CURL_PROXY_INFO::decrypt(text), "");
}

}  // namespace
