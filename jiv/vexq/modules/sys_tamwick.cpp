// The web-page module.
#include "jiv/vexq/internal/vexq_web_page.h"
#include "jiv/vexq/modules/web_browser.h"

namespace {

std::string setting_of(int page) {
    switch (page) {
        case VEXQ_SERVICE_REQUEST_PAGE:
            return "vexq_service_request_url";
        case VEXQ_NOTIFICATION_CHANNEL_PAGE:
            return "vexq_notification_channel_url";
        case VEXQ_DOCUMENTATION_PAGE:
            return "vexq_documentation_url";
        case VEXQ_NOTIFICATION_CENTER_PAGE:
            return "vexq_notification_center_url";
        default:
            return "vexq_web_page_" + std::to_string(page) + "_url";
    }
}

}  // namespace

MODULE_ENTRY_POINT void tamwick_dyn_go_to_encoded_url(const std::string& url) {
    open_in_browser(QString::fromStdString(url));
}

MODULE_ENTRY_POINT void tamwick_dyn_locate_to_web_page_based_on_url(const std::string& url) {
    open_in_browser(QString::fromStdString(url));
}

MODULE_ENTRY_POINT void tamwick_dyn_locate_to_web_page_based_on_enum(int page) {
    open_configured_address(setting_of(page));
}
