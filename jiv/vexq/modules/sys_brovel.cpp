// The help module.
#include "jiv/vexq/modules/web_browser.h"

MODULE_ENTRY_POINT void brovel_dyn_show_context_impl(const std::string& topic) {
    open_configured_address("vexq_help_url", QString::fromStdString(topic));
}
