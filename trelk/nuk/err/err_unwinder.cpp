#include "trelk/nuk/err/err_unwinder.h"

#include <string_view>

#include "trelk/nuk/err/err_unwinder_tester.h"
#include "trelk/nuk/err/err_unwinder_windows.h"

ERR_UNWINDER::~ERR_UNWINDER() = default;

ERR_UNWINDER* ERR_UNWINDER::get_unwinder(const char* name) {
    const std::string_view wanted = name != nullptr ? name : "";
    if (wanted.empty() || wanted == "default") {
        return get_default_unwinder();
    }
    if (wanted == ERR_UNWINDER_WINDOWS::name()) {
        return ERR_UNWINDER_WINDOWS::get_unwinder();
    }
    return wanted == ERR_UNWINDER_TESTER::name() ? ERR_UNWINDER_TESTER::get_unwinder() : nullptr;
}

ERR_UNWINDER* ERR_UNWINDER::get_default_unwinder() {
    return ERR_UNWINDER_WINDOWS::get_unwinder();
}
