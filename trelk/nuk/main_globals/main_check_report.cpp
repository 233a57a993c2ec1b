#include "trelk/nuk/main_globals/main_check_report.h"

#include <atomic>

namespace {

constinit std::atomic<MAIN_CHECK_REPORT_FUNC> check_report_func = nullptr;

}  // namespace

MAIN_CHECK_REPORT_FUNC main_set_check_report_func(MAIN_CHECK_REPORT_FUNC func) {
    return check_report_func.exchange(func);
}

MAIN_CHECK_REPORT_FUNC main_get_check_report_func() {
    return check_report_func;
}
