#include "jiv/vexq/internal/vexq_web_page.h"

#include "jiv/vexq/internal/vexq_module.h"

namespace {

template <typename ARGUMENT>
void call_web_page_module(const char* function, ARGUMENT argument, std::source_location caller) {
    const VEXQ_MODULE module("sys_tamwick.dll", caller);
    module.function<void(ARGUMENT)>(function)(argument);
}

}  // namespace

void vexq_open_web_page(VEXQ_WEB_PAGE page, std::source_location caller) {
    call_web_page_module<int>("tamwick_dyn_locate_to_web_page_based_on_enum", page, caller);
}

void vexq_open_url(const std::string& url, std::source_location caller) {
    call_web_page_module<const std::string&>("tamwick_dyn_locate_to_web_page_based_on_url", url, caller);
}

void vexq_open_encoded_url(const std::string& url, std::source_location caller) {
    call_web_page_module<const std::string&>("tamwick_dyn_go_to_encoded_url", url, caller);
}
