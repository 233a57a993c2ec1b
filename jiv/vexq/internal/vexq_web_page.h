// Opens web pages through the module sys_tamwick, which is loaded for the one call. Its absence is an internal error
// of the caller. GUI thread only.
#pragma once

#include <source_location>
#include <string>

// The numbers under which the module knows its pages.
enum VEXQ_WEB_PAGE : int {
    VEXQ_SERVICE_REQUEST_PAGE = 3,
    VEXQ_NOTIFICATION_CHANNEL_PAGE = 5,
    VEXQ_DOCUMENTATION_PAGE = 11,
    VEXQ_NOTIFICATION_CENTER_PAGE = 12,
};

void vexq_open_web_page(VEXQ_WEB_PAGE page, std::source_location caller = std::source_location::current());

void vexq_open_url(const std::string& url, std::source_location caller = std::source_location::current());

// For an address whose query is percent-encoded already.
void vexq_open_encoded_url(const std::string& url, std::source_location caller = std::source_location::current());
