// Conversions between the framework's path texts and the names that the kernel takes.
#pragma once

#include <string>
#include <string_view>

#include "trelk/nuk/osi/osi_export.h"

// The name to pass to the kernel for a path text; every library opens files through it.
//
// Both '/' and '\' separate, a "\\?\" prefix is dropped, and the result is absolute, with "." and ".." resolved
// textually; a final separator stays. A text that names nothing here (null, empty, holding a zero byte, or starting
// with a drive such as "C:/") gives "" and sets errno to ENOENT, which is also how the kernel answers "".
OSI_EXPORT std::string osi_native_path(std::string_view text);

inline std::string osi_native_path(const char* text) {
    return osi_native_path(std::string_view(text ? text : ""));
}

// The path text for a name or path that came from the kernel, as in a directory listing. A backslash in it would be
// taken for a separator, so it is handed out as U+F05C U+F05D, which osi_native_path turns back. A text that holds
// U+F05C without a mark, as a user's own text of a name holding that character does, means that character. After
// U+F05C the U+F05D marks count: an odd number 2n + 1 means a backslash and n marks, an even number 2n a real U+F05C
// and n marks. Every name comes back as itself; one that holds neither a backslash nor U+F05C is listed as it is.
OSI_EXPORT std::string osi_text_from_native(std::string_view native);

// UTF-8 to code points and back, whatever the locale. A byte b that is not valid UTF-8 travels as U+DC00 + b, so every
// name survives the round trip.
OSI_EXPORT std::wstring osi_to_wide(std::string_view bytes);
OSI_EXPORT std::string osi_to_bytes(std::wstring_view wide);
