#include "trelk/nuk/xml/xml_encode.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/xml/internal/xml_message.h"

namespace {

constexpr size_t UNITS_ON_THE_STACK = 1024;

// ICU counts in 32 bits.
int32_t icu_size(size_t size) {
    return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
}

}  // namespace

bool xml_encode_to_utf8(const char* input, size_t input_length, char* output, size_t output_capacity,
                        size_t* output_length) {
    static const bool debug_mode = cfg_is_on("xml_debug_mode");

    UErrorCode status = U_ZERO_ERROR;
    const char* encoding = ucnv_getDefaultName();
    const icu::LocalUConverterPointer converter(ucnv_open(encoding, &status));
    if (status != U_ZERO_ERROR) {
        xml_debug(XML_LEVEL_PROGRESS, "failed creating converter. %s", encoding);
        return false;
    }

    const int32_t length = icu_size(input_length);
    boost::container::small_vector<UChar, UNITS_ON_THE_STACK> units(length + size_t{1});
    const int32_t unit_count =
        ucnv_toUChars(converter.getAlias(), units.data(), icu_size(units.size()), input, length, &status);
    if (status != U_ZERO_ERROR || std::cmp_not_equal(length, input_length)) {
        xml_debug(XML_LEVEL_PROGRESS, "Failed converting %.*s to UTF-16. source len = %llu, utf16 len = %d", length,
                  input, static_cast<unsigned long long>(input_length), unit_count);
        return false;
    }

    int32_t size = 0;
    u_strToUTF8(output, icu_size(output_capacity), &size, units.data(), unit_count, &status);
    if (status != U_ZERO_ERROR) {
        xml_debug(XML_LEVEL_PROGRESS, "Failed to convert to UTF8: %.*s", length, input);
        return false;
    }
    if (debug_mode) {
        xml_debug(XML_LEVEL_PROGRESS, "successfully converted to UTF8:%.*s -> %s", length, input, output);
    }
    *output_length = size;
    return true;
}
