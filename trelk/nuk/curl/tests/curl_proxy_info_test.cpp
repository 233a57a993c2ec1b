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

// The user's key lives in HOME, beyond the test's working directory: the test leaves it as it found it, the same bytes
// or none, so that what other tests encrypt still decrypts.
class SAVED_USER_KEY {
public:
    SAVED_USER_KEY() {
        if (fs::exists(m_key)) {
            fs::copy_file(m_key, m_copy);
        }
        for (fs::path directory = m_key.parent_path(); !fs::exists(directory); directory = directory.parent_path()) {
            m_made = directory;
        }
    }
    ~SAVED_USER_KEY() {
        if (fs::exists(m_copy)) {
            fs::rename(m_copy, m_key);
        } else {
            fs::remove(m_key);
        }
        if (!m_made.empty()) {
            fs::remove_all(m_made);
        }
    }
    SAVED_USER_KEY(const SAVED_USER_KEY&) = delete;
    SAVED_USER_KEY& operator=(const SAVED_USER_KEY&) = delete;

    const fs::path& path() const { return m_key; }

private:
    fs::path m_key = fs::path(std::getenv("HOME")) / ".local/share/brenvox/password.key";
    fs::path m_copy = fs::absolute("saved.key");
    fs::path m_made;  // the outermost directory that the key's making adds
};

TEST(CurlProxyInfo, OnlyTheUntouchedTextAndTheUsersOwnKeyGiveThePasswordBack) {
    const SAVED_USER_KEY saved;
    const std::string text = CURL_PROXY_INFO::encrypt("pässword");
    EXPECT_NE(text, CURL_PROXY_INFO::encrypt("pässword"));
    EXPECT_EQ(CURL_PROXY_INFO("host", "80", "me", text).get_proxy_password(), "pässword");
    EXPECT_EQ(CURL_PROXY_INFO::decrypt("plain"), "");
    for (size_t at = 0; at < text.size(); at += 3) {
        std::string changed = text;
        changed[at] = text[at] == '0' ? '1' : '0';
        EXPECT_EQ(CURL_PROXY_INFO::decrypt(changed), "");
    }

    const fs::path& key = saved.path();
    fs::permissions(key, fs::perms::group_read, fs::perm_options::add);
    EXPECT_EQ(CURL_PROXY_INFO::decrypt(text), "");
    EXPECT_EQ(CURL_PROXY_INFO::encrypt("x"), "");

    fs::remove(key);
    EXPECT_NE(CURL_PROXY_INFO::encrypt("x"), "");
    EXPECT_EQ(CURL_PROXY_INFO::decrypt(text), "");
}

}  // namespace
