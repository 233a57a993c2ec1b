#pragma once

#include <string>

#include "trelk/nuk/curl/curl_export.h"

// The HTTP proxy of a connection. An empty host means none; the environment's proxy variables are never consulted.
// Credentials are used only when there is both a user name and a password.
class CURL_EXPORT CURL_PROXY_INFO {
public:
    CURL_PROXY_INFO() = default;

    // The password is a result of encrypt(); anything else gives an empty one. See set_unecrypted_password.
    CURL_PROXY_INFO(const std::string& host, const std::string& port, const std::string& username,
                    const std::string& protected_password);

    // Reads "[user[:password]@]host[:port]". The port defaults to 80.
    static CURL_PROXY_INFO from_string(const std::string& text);

    const std::string& get_proxy_host() const { return m_host; }
    const std::string& get_proxy_port() const { return m_port; }
    const std::string& get_proxy_username() const { return m_username; }
    const std::string& get_proxy_password() const { return m_password; }  // in plain text

    void set_username(const std::string& username) { m_username = username; }
    void set_unecrypted_password(const std::string& password) { m_password = password; }

    // Protect a text, up to its first zero byte, so that only this user on this machine can read it back.
    // Any failure gives the empty text. docs/nuk_curl.md tells where the key is kept.
    static std::string encrypt(const std::string& plain_text);
    static std::string decrypt(const std::string& protected_text);

private:
    std::string m_host;
    std::string m_port;
    std::string m_username;
    std::string m_password;
};
