#include <unistd.h>

#include <array>
#include <climits>

#include "trelk/nuk/thr/internal/thr_ip_lock_file.h"

std::string thr_get_dns_host_name() {
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    if (gethostname(buffer.data(), buffer.size()) != 0) {
        return {};
    }
    const std::string_view name = buffer.data();
    return std::string(name.substr(0, name.find('.')));
}
