#include "trelk/nuk/fstr/fstr_executable.h"

#include <atomic>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/fstr/internal/fstr_table.h"
#include "trelk/nuk/gen/paths/gen_installation.h"

namespace {

const FSTR_INDEX<FSTR_EXECUTABLE_ENUM>& executables() {
    static const FSTR_INDEX<FSTR_EXECUTABLE_ENUM> index(FSTR_EXECUTABLE_MAX);
    return index;
}

}  // namespace

const char* fstr_get_app_name(FSTR_EXECUTABLE_ENUM executable) {
    return fstr_row(executable).app_name;
}

const char* fstr_get_dbg_name(FSTR_EXECUTABLE_ENUM executable) {
    return fstr_row(executable).dbg_name;
}

const char* fstr_get_exe_name(FSTR_EXECUTABLE_ENUM executable) {
    return fstr_row(executable).exe_name;
}

const char* fstr_get_rpt_name(FSTR_EXECUTABLE_ENUM executable) {
    return fstr_row(executable).rpt_name;
}

const char* fstr_get_short_app_name(FSTR_EXECUTABLE_ENUM executable) {
    return fstr_row(executable).short_app_name;
}

bool fstr_test_trait_of(FSTR_EXECUTABLE_ENUM executable, FSTR_EXECUTABLE_TRAIT_ENUM trait) {
    return fstr_row_has_trait(executable, trait);
}

FSTR_EXECUTABLE_ENUM fstr_get_executable_enum_by_string(const char* text) {
    return executables().find(text);
}

bool fstr_exists_executable_enum_by_string(const char* text) {
    return executables().find(text) != FSTR_EXECUTABLE_NONE;
}

std::list<FSTR_EXECUTABLE_ENUM>::const_iterator fstr_begin_const_iter_for_fstr_executable_enum() {
    return executables().values().begin();
}

std::list<FSTR_EXECUTABLE_ENUM>::const_iterator fstr_end_const_iter_for_fstr_executable_enum() {
    return executables().values().end();
}

FSTR_EXECUTABLE_ENUM fstr_get_module_enum() {
    static constinit std::atomic<FSTR_EXECUTABLE_ENUM> known{FSTR_EXECUTABLE_NONE};
    FSTR_EXECUTABLE_ENUM executable = known.load(std::memory_order_relaxed);
    if (executable == FSTR_EXECUTABLE_NONE) {
        executable = executables().find(FIO_PATH(gen_get_module_fullpath()).base().c_str());
        known.store(executable, std::memory_order_relaxed);
    }
    return executable;
}

bool fstr_is_brenvox_exe() {
    return fstr_get_module_enum() == FSTR_EXECUTABLE_BRENVOX;
}
