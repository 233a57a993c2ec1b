#include "trelk/nuk/ytcl/packages/ytcl_versions.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"

namespace {

// Steps through the numbers of a version; after the last one come zeros.
class VERSION_READER {
public:
    explicit VERSION_READER(std::string_view version) : m_version(version), m_rest(version) {}

    bool at_end() const { return m_at_end; }

    // No value for a malformed number.
    std::optional<int> try_next() {
        if (m_at_end) {
            return 0;
        }
        const std::string_view digits = m_rest.substr(0, m_rest.find('.'));
        m_at_end = digits.size() == m_rest.size();
        m_rest.remove_prefix(m_at_end ? digits.size() : digits.size() + 1);

        int number = -1;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return number >= 0 && std::to_string(number) == digits ? std::optional(number) : std::nullopt;
    }

    int next() {
        const std::optional<int> number = try_next();
        YTCL_CHECK_TEXT(number, ("Invalid version number: " + std::string(m_version)).c_str());
        return *number;
    }

private:
    std::string_view m_version;
    std::string_view m_rest;
    bool m_at_end = false;
};

}  // namespace

bool ytcl_is_valid_version(const char* version) {
    for (VERSION_READER reader(version == nullptr ? "" : version); !reader.at_end();) {
        if (!reader.try_next()) {
            return false;
        }
    }
    return true;
}

int ytcl_compare_versions(const char* v1, const char* v2, bool major_only) {
    if (gen_stricmp(v1, v2) == 0) {
        return 0;
    }
    if (v1 == nullptr || v2 == nullptr) {
        return v1 == nullptr ? -1 : 1;
    }
    YTCL_CHECK_TEXT(*v1 != '\0' && *v2 != '\0', "!v1.empty() && !v2.empty()");

    VERSION_READER first(v1);
    VERSION_READER second(v2);
    do {
        const int a = first.next();
        const int b = second.next();
        if (a != b) {
            return a < b ? -1 : 1;
        }
    } while (!major_only && !(first.at_end() && second.at_end()));
    return 0;
}
