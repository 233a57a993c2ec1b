#include "trelk/nuk/gen/determinism/internal/gen_cookie_log.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>

#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"

namespace GEN::COOKIE_BUSTER {
namespace {

// The leading digits: 0 without any, the largest value when there are too many.
unsigned long long parse_hash(std::string_view field) {
    field.remove_prefix(std::min(field.find_first_not_of(" \t\r\v\f"), field.size()));
    unsigned long long hash = 0;
    const std::errc error = std::from_chars(field.data(), field.data() + field.size(), hash).ec;
    return error == std::errc::result_out_of_range ? std::numeric_limits<unsigned long long>::max() : hash;
}

// Splits from the right, because only the module may hold separators.
COOKIE parse_record(const std::string& record) {
    const size_t name_end = record.rfind(s_cookie_separator);
    const size_t module_end = record.rfind(s_cookie_separator, name_end - 1);
    return {OBFUSCATOR::clarify(OBFUSCATION_MAP_NAME, record.substr(0, module_end)),
            OBFUSCATOR::clarify(OBFUSCATION_MAP_NAME, record.substr(module_end + 1, name_end - module_end - 1)),
            std::string(), parse_hash(std::string_view(record).substr(name_end + 1))};
}

}  // namespace

std::string COOKIE::string() const {
    return OBFUSCATOR::obfuscate(OBFUSCATION_MAP_NAME, m_module) + s_cookie_separator +
           OBFUSCATOR::obfuscate(OBFUSCATION_MAP_NAME, m_name) + s_cookie_separator + std::to_string(m_hash);
}

std::vector<COOKIE> read_cookie_log(std::istream& log) {
    std::vector<COOKIE> cookies;
    std::string record;
    ptrdiff_t separators = 0;
    for (std::string line; std::getline(log, line).good();) {
        record += line;
        separators += std::ranges::count(line, s_cookie_separator);
        if (separators < 2) {
            record += '\n';  // the line end belongs to the module or the name
            continue;
        }
        cookies.push_back(parse_record(record));
        record.clear();
        separators = 0;
    }
    return cookies;
}

}  // namespace GEN::COOKIE_BUSTER
