#pragma once

#include <cstddef>

#include "trelk/nuk/xml/xml_export.h"

// Converts text of the process's default encoding to UTF-8 with a closing NUL, which must fit too. On Debian that
// encoding is UTF-8 itself, so valid text is copied and each invalid byte becomes U+FFFD.
// *output_length, which does not count the NUL, is written only on success.
XML_EXPORT bool xml_encode_to_utf8(const char* input, size_t input_length, char* output, size_t output_capacity,
                                   size_t* output_length);
