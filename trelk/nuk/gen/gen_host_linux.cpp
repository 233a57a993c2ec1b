#include "trelk/nuk/gen/gen_host.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_private_file.h"
#include "trelk/nuk/thr/thr_host_name.h"

namespace {

constexpr size_t FIRST_ACCOUNT_BUFFER_SIZE = 1024;

std::mutex s_own_addresses_mutex;
std::string s_own_addresses;

std::string look_up_addresses(const char* host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // or every address would come once for each type
    addrinfo* first = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &first) != 0) {
        return "";
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(first, freeaddrinfo);

    std::string addresses;
    for (const addrinfo* entry = first; entry != nullptr; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, text, sizeof text);
        addresses.append(addresses.empty() ? "" : ",").append(text);
    }
    return addresses;
}

std::string account_field(char* passwd::*field) {
    std::vector<char> buffer(FIRST_ACCOUNT_BUFFER_SIZE);
    passwd account{};
    passwd* found = nullptr;
    while (getpwuid_r(osi_user_id(), &account, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr && account.*field != nullptr ? account.*field : "";
}

}  // namespace

std::string gen_get_host_name() {
    return thr_get_dns_host_name();
}

std::string gen_get_ip_addr(const char* host) {
    if (host != nullptr) {
        return look_up_addresses(host);
    }
    const std::lock_guard lock(s_own_addresses_mutex);
    if (s_own_addresses.empty()) {
        s_own_addresses = look_up_addresses(gen_get_host_name().c_str());
    }
    return s_own_addresses;
}

std::string gen_get_user_name() {
    return account_field(&passwd::pw_name);
}

std::string gen_system_home_directory() {
    return osi_text_from_native(account_field(&passwd::pw_dir));
}
