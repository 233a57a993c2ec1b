// The files that a failing process leaves behind.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "trelk/nuk/err/err_service_request.h"

inline constexpr char MSG_FATAL_ERROR_PREFIX[] = "*** Fatal Error: ";

// The project directory, or else the current one, ending in '/'. Empty when there is neither.
std::string msg_report_directory();

// Replaces "serv_req_info.txt" in the directory with a service request of the elements (see err_service_request_text).
// Throws when that fails, with the file's path in the exception's text.
void msg_write_service_request(const std::string& directory,
                               std::initializer_list<ERR_SERVICE_REQUEST_ELEMENT> elements);

// Puts the text in place of the file's content. Until that is complete the old file stays as it was, so that a process
// that dies while it writes leaves no half of a report behind. False on failure, with errno set.
bool msg_replace_report_file(const std::string& path, std::string_view text);
