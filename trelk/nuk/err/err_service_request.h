// The service request: the XML file that a failing process leaves for the people who support it, and its date.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "trelk/nuk/err/err_export.h"

inline constexpr char ERR_SERVICE_REQUEST_FILE_NAME[] = "serv_req_info.txt";

// One child of the document's root element. Its key is the path of the element in the document:
// "internal_error.sub_system" and the like. Each key is used once.
struct ERR_SERVICE_REQUEST_ELEMENT {
    const char* key;
    std::string text;
};

// The whole content of a service request: the root element "internal_error" holding the elements in their order, then
// "internal_error.version" with the product's full version, indented with tabs. Throws std::bad_alloc and what the XML
// writer throws. It allocates, so it is not for a signal handler. Any thread may call it.
ERR_EXPORT std::string err_service_request_text(std::initializer_list<ERR_SERVICE_REQUEST_ELEMENT> elements);

// The longest start of `text` that holds at most `limit` bytes and does not end inside a UTF-8 character, for texts
// that are cut to the size of a report's field. Any thread may call it; it does not allocate.
ERR_EXPORT std::string_view err_utf8_prefix(std::string_view text, size_t limit);

// The local time as "Wed Jan  2 02:03:55 1980", without a line break. Any thread may call it.
ERR_EXPORT std::string err_service_request_date();
