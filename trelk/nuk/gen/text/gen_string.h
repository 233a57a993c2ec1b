#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_lexcmp.h"

// Conversions and transforms of texts; this header also brings in the character, C-string and ordering routines.
// Everything is reentrant and independent of the locale.

GEN_EXPORT bool gen_starts_with(const std::string& text, const std::string& prefix);
GEN_EXPORT bool gen_ends_with(const std::string& text, const std::string& suffix);

// Integers to text

// The radix lies from 2 to 36 and digits above 9 are lower case; another radix gives the empty text, except that the
// form that fills a std::string treats one below 2 as an internal error. Only radix 10 writes a sign: elsewhere the
// value is taken as unsigned, so -1 in radix 16 is "ffffffff". A buffer holds at least 33 bytes and is returned.
GEN_EXPORT std::string gen_itoa(int value, int radix);
GEN_EXPORT char* gen_itoa(int value, char* buffer, int radix);
GEN_EXPORT void gen_itoa(int value, std::string& text, int radix);

// The buffer holds at least 65 bytes, and one more for the lowest value in radix 2.
// gen_ltoa writes a sign in every radix.
GEN_EXPORT char* gen_ltoa(long long value, char* buffer, int radix);
GEN_EXPORT char* gen_ultoa(unsigned long long value, char* buffer, int radix);

// Text to integers

// Skip blanks, tabs and line feeds, then read a sign and decimal digits. No digits give 0; too many wrap around.
// `position` tells where in `text` to start and is left after what was read.
GEN_EXPORT int gen_atoi(const std::string& text);
GEN_EXPORT int gen_atoi(const std::string& text, std::string::const_iterator* position);
GEN_EXPORT long long gen_atotime_t(const std::string& text);

// Accepts only leading white space, a '+' and a decimal value that fits. Otherwise `*ok` is false and the result 0.
GEN_EXPORT unsigned int gen_atoui_s(const std::string& text, bool* ok);

// True for the empty text too.
GEN_EXPORT bool gen_is_digits(const std::string& text);

// Transforms

// Trim blanks. `output` may be null or the address of `input`.
GEN_EXPORT std::string gen_remove_leading_and_trailing_spaces(const std::string& input);
GEN_EXPORT void gen_remove_leading_and_trailing_spaces(const std::string& input, std::string* output);

// Trim blanks, tabs, line feeds and carriage returns.
GEN_EXPORT std::string gen_remove_leading_and_trailing_white_spaces(const std::string& input);
GEN_EXPORT void gen_remove_leading_and_trailing_white_spaces(const std::string& input, std::string* output);

// A negative count is an internal error.
GEN_EXPORT std::string gen_repeat_str(const std::string& text, int num_reps);

// Resolves backslash escapes in place, except between double quotes: \n, \r and \t give their control characters and
// any other escaped byte stands for itself. A null pointer is left alone.
GEN_EXPORT void gen_process_escaped_quotes(std::string& text);
GEN_EXPORT void gen_process_escaped_quotes(char* text);

// Reads a line and tells whether the stream was good *before* the read, so a loop over a text that ends with the
// delimiter sees one last, empty line. On false the line is empty.
GEN_EXPORT bool gen_getline(std::istream* stream, std::string* line, char delimiter = '\n');

// Rewrites a file-name pattern as a regular expression that ignores case: "*.c" becomes ".*\.[cC]".
// The bytes + ^ $ { } are not escaped. `anchored` puts ^ and $ around the result.
GEN_EXPORT void gen_wildcard_to_reg_expr(std::string* wildcard, bool anchored);

// The first prime of a roughly doubling series that is at least `wanted`. Above 4294967291 it is an internal error.
GEN_EXPORT size_t gen_hash_next_size(size_t wanted);

// Cuts trailing blanks from `name` and turns its punctuation into letters, both in place, and returns a checksum of
// what is left (not a standard CRC); 0 when nothing is.
GEN_EXPORT uint32_t gen_crc_string_to_dword(char* name);

// Message texts

// Appends `format` to `text` with its placeholders filled in, and returns the new length of `text`.
//
//     %1 to %99   that argument, a C string
//     %2!08X!     that argument under the stl_output conversion between the marks
//     %%          a percent sign
//     %0          the end of the message
//
// Any other escape is copied, and "\n\r" becomes "\r\n". Arguments may be named in any order and repeatedly. One that
// is never named is passed over as an integer or pointer, so it must not be a floating value.
// `arguments` is not consumed and can be used again.
GEN_EXPORT uint32_t gen_formatmessage(std::string& text, const char* format, va_list arguments);

inline constexpr uint32_t FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF;    // unsupported
inline constexpr uint32_t FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;  // `buffer` is the address of a char*
inline constexpr uint32_t FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;   // copy the source as it is
inline constexpr uint32_t FORMAT_MESSAGE_FROM_STRING = 0x400;      // required: `source` is the format
inline constexpr uint32_t FORMAT_MESSAGE_FROM_HMODULE = 0x800;     // unsupported
inline constexpr uint32_t FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;     // unsupported

// Formats into a buffer of `size` bytes, cutting the message to fit, and returns the length stored. An allocated
// buffer is padded with zeros to at least `size` characters, which is then the result, and the caller releases it with
// free(). An empty message gives 0: the caller's buffer is untouched, an allocated one is null.
// Unsupported flags are an internal error. The two identifiers are not used.
GEN_EXPORT uint32_t gen_formatmessage(uint32_t flags, const void* source, uint32_t message_id, uint32_t language_id,
                                      char* buffer, uint32_t size, va_list arguments);
