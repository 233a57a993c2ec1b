#include "trelk/nuk/fio/fio_clsid.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>

#include "trelk/nuk/mem/mem_string.h"

namespace {

// From the five groups of the registry text.
constexpr GUID make_guid(uint32_t first, uint16_t second, uint16_t third, uint16_t fourth, uint64_t fifth) {
    constexpr int FIFTH_GROUP_BITS = 48;
    GUID id{first, second, third, {}};
    uint64_t rest = uint64_t{fourth} << FIFTH_GROUP_BITS | fifth;
    for (size_t index = sizeof id.Data4; index-- > 0; rest >>= CHAR_BIT) {
        id.Data4[index] = static_cast<uint8_t>(rest);
    }
    return id;
}

// Every place of a digit holds a hexadecimal digit: the C library's scan would also take a sign, blanks or "0x".
bool has_registry_shape(const std::string& text) {
    constexpr std::string_view SHAPE = "{........-....-....-....-............}";
    return std::ranges::equal(text, SHAPE, [](char found, char wanted) {
        return wanted == '.' ? std::isxdigit(static_cast<unsigned char>(found)) != 0 : found == wanted;
    });
}

}  // namespace

constinit const GUID FIO_CLSID_NULL{};

#define FIO_DOCUMENT_KIND(name, ...) constinit const GUID name = make_guid(__VA_ARGS__);
#include "trelk/nuk/fio/data/fio_document_kinds.def"
#undef FIO_DOCUMENT_KIND

std::string fio_clsid_to_str(const GUID& id, FIO_CLSID_FORMAT format) {
    constexpr const char* REGISTRY = "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}";
    constexpr const char* INITIALIZER =
        "{0x%08x, 0x%04x, 0x%04x, {0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x}}";
    std::string text;
    if (format == FIO_CLSID_FORMAT_REGISTRY || format == FIO_CLSID_FORMAT_INITIALIZER) {
        MEM_DETAIL::stl_raw_sprintf(&text, format == FIO_CLSID_FORMAT_REGISTRY ? REGISTRY : INITIALIZER, id.Data1,
                                    id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                                    id.Data4[5], id.Data4[6], id.Data4[7]);
    }
    return text;
}

GUID fio_str_to_clsid(const std::string& text) {
    if (!has_registry_shape(text)) {
        return FIO_CLSID_NULL;
    }
    // Each group is scanned by itself.
    unsigned first = 0;
    unsigned second = 0;
    unsigned third = 0;
    std::array<unsigned, sizeof GUID::Data4> bytes{};
    const bool is_complete = std::sscanf(text.substr(1, 8).c_str(), "%x", &first) == 1 &&
                             std::sscanf(text.substr(10, 4).c_str(), "%x", &second) == 1 &&
                             std::sscanf(text.substr(15, 4).c_str(), "%x", &third) == 1 &&
                             std::sscanf(text.substr(20, 4).c_str(), "%2x%2x", &bytes[0], &bytes[1]) == 2 &&
                             std::sscanf(text.substr(25, 12).c_str(), "%2x%2x%2x%2x%2x%2x", &bytes[2], &bytes[3],
                                         &bytes[4], &bytes[5], &bytes[6], &bytes[7]) == 6;
    if (!is_complete) {
        return FIO_CLSID_NULL;
    }
    GUID id{first, static_cast<uint16_t>(second), static_cast<uint16_t>(third), {}};
    std::ranges::transform(bytes, id.Data4, [](unsigned byte) { return static_cast<uint8_t>(byte); });
    return id;
}
