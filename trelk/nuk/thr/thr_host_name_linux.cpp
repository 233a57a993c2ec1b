#include "trelk/nuk/thr/thr_host_name.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <string_view>

std::string thr_get_dns_host_name() {
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    // One byte short of the buffer, so that a name cut to fit still ends with a zero.
    if (gethostname(buffer.data(), buffer.size() - 1) != 0) {
        return {};
    }
    const std::string_view name = buffer.data();
    return std::string(name.substr(0, name.find('.')));
}
