#include "trelk/nuk/cfg_ini/internal/cfg_ini_entry.h"

#include <charconv>
#include <utility>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_localization.h"

namespace {

constexpr std::pair<const char*, bool> BOOLEAN_WORDS[] = {
    {"on", true}, {"1", true}, {"true", true}, {"off", false}, {"0", false}, {"false", false},
};

template <typename INTEGER>
std::optional<INTEGER> parse_integer(const std::string& text) {
    INTEGER value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last ? std::optional(value) : std::nullopt;
}

}  // namespace

void CFG_INI_ENTRY::assign(const std::string& text) {
    value = text;
    bool_value = cfg_parse_bool(text);
    int_value = parse_integer<int>(text);
    uint_value = parse_integer<unsigned>(text);
    used = false;
}

std::optional<bool> cfg_parse_bool(const std::string& text) {
    for (const auto& [word, meaning] : BOOLEAN_WORDS) {
        if (gen_stricmp(text.c_str(), word) == 0) {
            return meaning;
        }
    }
    return std::nullopt;
}

CFG_FLOATING_READING cfg_parse_double(const std::string& text) {
    char* end = nullptr;
    const double value = gen_local_strtod(text.c_str(), &end);
    return {value, *end == '\0'};
}
