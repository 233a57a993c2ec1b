#include "trelk/nuk/mem/internal/mem_numeric_settings.h"

#include <stdexcept>
#include <string>

#include "trelk/nuk/mem/mem_settings.h"

namespace {

// The standard library's own exceptions say no more than the name of the function.
template <typename NUMBER>
std::optional<NUMBER> parse_setting(const char* name, int base, NUMBER (*parse)(const std::string&, std::size_t*, int),
                                    const char* malformed, const char* too_large) {
    const std::string text = mem_cfg_get_value(name);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return parse(text, nullptr, base);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument(malformed);
    } catch (const std::out_of_range&) {
        throw std::out_of_range(too_large);
    }
}

}  // namespace

std::optional<int> mem_int_setting(const char* name, int base) {
    return parse_setting<int>(name, base, std::stoi, "invalid stoi argument", "stoi argument out of range");
}

std::optional<std::uint64_t> mem_unsigned_setting(const char* name) {
    return parse_setting<unsigned long long>(name, 10, std::stoull, "invalid stoull argument",
                                             "stoull argument out of range");
}
