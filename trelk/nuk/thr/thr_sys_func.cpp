#include <cstdlib>

#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_process.h"

void thr_sys_func_init(THR_SYS_FUNC_STAT_STRUCT* record, int name, int error_number) {
    thr_sys_func_waitpid_init(record, name, 0, error_number);
}

void thr_sys_func_waitpid_init(THR_SYS_FUNC_STAT_STRUCT* record, int name, int wstat, int error_number) {
    *record = {name, wstat, error_number};
}

int thr_sys_func_get_name(const THR_SYS_FUNC_STAT_STRUCT* record) {
    return record->name;
}

int thr_sys_func_get_wstat(const THR_SYS_FUNC_STAT_STRUCT* record) {
    return record->wstat;
}

int thr_sys_func_get_errno(const THR_SYS_FUNC_STAT_STRUCT* record) {
    return record->error_number;
}

char* thr_sys_func_create_msg() {
    auto* msg_buf = static_cast<char*>(std::calloc(1, 1));
    THR_CHECK(msg_buf);
    return msg_buf;
}

void thr_sys_func_delete_msg(char* message) {
    std::free(message);
}
