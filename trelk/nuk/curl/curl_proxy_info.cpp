#include "trelk/nuk/curl/curl_proxy_info.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "trelk/nuk/curl/internal/curl_user_key.h"

namespace {

// A protected text is nonce, cipher text and tag of AES-256-GCM, as hexadecimal pairs between blanks.
constexpr size_t NONCE_SIZE = 12;
constexpr size_t TAG_SIZE = 16;

enum DIRECTION { DECRYPT, ENCRYPT };

std::span<unsigned char> body_of(std::vector<unsigned char>& message) {
    return {message.begin() + NONCE_SIZE, message.end() - TAG_SIZE};
}

// Transforms the body in place, and writes or verifies the tag.
bool apply_cipher(std::vector<unsigned char>& message, DIRECTION direction) {
    const std::optional<CURL_USER_KEY> user = curl_user_key(direction == ENCRYPT);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owned(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owned.get();
    const std::span<unsigned char> body = body_of(message);
    unsigned char* tag = body.data() + body.size();
    int size = 0;
    return user && cipher != nullptr &&
           EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, user->key.data(), message.data(), direction) == 1 &&
           EVP_CipherUpdate(cipher, nullptr, &size, reinterpret_cast<const unsigned char*>(user->owner.data()),
                            static_cast<int>(user->owner.size())) == 1 &&
           EVP_CipherUpdate(cipher, body.data(), &size, body.data(), static_cast<int>(body.size())) == 1 &&
           (direction == ENCRYPT || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag) == 1) &&
           EVP_CipherFinal_ex(cipher, tag, &size) == 1 &&
           (direction == DECRYPT || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag) == 1);
}

// Empty when the text is anything else.
std::vector<unsigned char> read_hexadecimal_pairs(std::string_view text) {
    std::vector<unsigned char> bytes;
    for (size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string_view::npos; at += 2) {
        const std::string_view pair = text.substr(at, 2);
        if (std::from_chars(pair.begin(), pair.end(), bytes.emplace_back(), 16).ptr - pair.begin() != 2) {
            return {};
        }
    }
    return bytes;
}

// Splits at the first ':', unless that ends the text. Without a split `second` keeps its value.
void split_at_colon(std::string_view text, std::string& first, std::string& second) {
    const size_t colon = text.find(':');
    const bool split = colon != std::string_view::npos && colon + 1 < text.size();
    first = split ? text.substr(0, colon) : text;
    if (split) {
        second = text.substr(colon + 1);
    }
}

}  // namespace

CURL_PROXY_INFO::CURL_PROXY_INFO(const std::string& host, const std::string& port, const std::string& username,
                                 const std::string& protected_password)
    : m_host(host), m_port(port), m_username(username), m_password(decrypt(protected_password)) {}

CURL_PROXY_INFO CURL_PROXY_INFO::from_string(const std::string& text) {
    CURL_PROXY_INFO proxy;
    proxy.m_port = "80";
    std::string_view rest = text;
    // The last '@', because a password may hold one too.
    if (const size_t at_sign = rest.substr(0, rest.size() - 1).rfind('@'); at_sign != std::string_view::npos) {
        split_at_colon(rest.substr(0, at_sign), proxy.m_username, proxy.m_password);
        rest.remove_prefix(at_sign + 1);
    }
    split_at_colon(rest, proxy.m_host, proxy.m_port);
    return proxy;
}

std::string CURL_PROXY_INFO::encrypt(const std::string& plain_text) {
    // Up to the first zero byte, as the text was always read.
    const std::string_view plain = std::string_view(plain_text).substr(0, plain_text.find('\0'));
    std::vector<unsigned char> message(NONCE_SIZE + plain.size() + TAG_SIZE);
    std::ranges::copy(plain, body_of(message).begin());
    if (RAND_bytes(message.data(), NONCE_SIZE) != 1 || !apply_cipher(message, ENCRYPT)) {
        return {};
    }
    return fmt::format("{:02x}", fmt::join(message, " "));
}

std::string CURL_PROXY_INFO::decrypt(const std::string& protected_text) {
    std::vector<unsigned char> message = read_hexadecimal_pairs(protected_text);
    if (message.size() < NONCE_SIZE + TAG_SIZE || !apply_cipher(message, DECRYPT)) {
        return {};
    }
    const std::span<unsigned char> plain = body_of(message);
    return {plain.begin(), plain.end()};
}
