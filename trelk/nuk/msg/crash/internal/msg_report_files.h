// The files that a failing process leaves behind.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr char MSG_FATAL_ERROR_PREFIX[] = "*** Fatal Error: ";

// The project directory, or else the current one, ending in '/'. Empty when there is neither.
std::string msg_report_directory();

struct MSG_SERVICE_REQUEST_ELEMENT {
    const char* name;
    std::string text;
};

// Writes "serv_req_info.txt" into the directory: the elements, then the product's version. Throws when that fails.
void msg_write_service_request(const std::string& directory,
                               std::initializer_list<MSG_SERVICE_REQUEST_ELEMENT> elements);

// Puts the text in place of the file's content. Until that is complete the old file stays as it was, so that a process
// that dies while it writes leaves no half of a report behind. False on failure, with errno set.
bool msg_replace_report_file(const std::string& path, std::string_view text);

// The local time as "Wed Jan  2 02:03:55 1980", without a line break.
std::string msg_report_date();
