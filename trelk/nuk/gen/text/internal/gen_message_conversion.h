#pragma once

// The conversions that message texts use nearly always, formatted here instead of by the general engine stl_output,
// which reads its format byte by byte through a table and builds each field in a string of its own.
//
// The set: any of the flags " #+-0", a width and a precision of up to four digits each, the sizes "h", "l", "ll" and
// "I64", and the types d i u o x X c s ("l" with c or s asks for wide characters and is not in the set). The text
// appended and the slots read are those of stl_output for the same conversion, byte for byte: "l" reads 32 bits, the
// precision of an integer overrides the "0" flag, "0" pads a character or string with zeros, and a null string
// prints as much of "(null)" as the precision allows.

#include <cstdarg>
#include <cstdint>
#include <string>

struct GEN_MESSAGE_CONVERSION {
    enum SIZE : std::uint8_t { PLAIN, SHORT, LONG, LONG_LONG };

    bool blank = false;
    bool alternate = false;
    bool plus = false;
    bool left = false;
    bool zero_pad = false;
    SIZE size = PLAIN;
    char type = 's';
    int width = 0;
    int precision = -1;  // none
};

// Reads a zero-terminated conversion without its '%'; false when it is not in the set, and `read` is then undefined.
bool gen_read_message_conversion(const char* conversion, GEN_MESSAGE_CONVERSION& read);

// Formats the argument at `arguments` onto the end of `text` and moves `arguments` past it.
void gen_append_message_argument(std::string& text, const GEN_MESSAGE_CONVERSION& conversion, va_list& arguments);

// Moves `arguments` past the argument without formatting it.
void gen_skip_message_argument(const GEN_MESSAGE_CONVERSION& conversion, va_list& arguments);
