// The module that searches the web.
#include "jiv/vexq/modules/web_browser.h"

MODULE_ENTRY_POINT void feldor_dyn_launch_external_web_browser(QString search_text, bool /*reserved*/) {
    open_configured_address("vexq_web_search_url", search_text);
}
