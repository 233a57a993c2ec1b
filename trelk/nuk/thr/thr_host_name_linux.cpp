#include "trelk/nuk/thr/thr_host_name.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <string_view>

std::string thr_get_dns_host_name() {
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    // The whole buffer: a name of HOST_NAME_MAX bytes needs the last one for its zero, and the call fails rather than
    // cut a name that does not fit.
    if (gethostname(buffer.data(), buffer.size()) != 0) {
        return {};
    }
    const std::string_view name = buffer.data();
    return std::string(name.substr(0, name.find('.')));
}
