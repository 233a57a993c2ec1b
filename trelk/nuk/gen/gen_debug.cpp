#include "trelk/nuk/gen/gen_debug.h"

#include <cstdio>

#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/osi/osi_debugger.h"
#include "trelk/nuk/thr/thr_diagnostics.h"
#include "trelk/nuk/ver/ver_build.h"

void gen_debug_break(bool guarded) {
    if (mem_cfg_is_on("dont_catch_all_exceptions", false) && (!guarded || osi_is_debugger_attached())) {
        thr_debug_break();
    }
}

bool gen_debug_is_customer_build() {
    return ver_is_release_branch();
}

void gen_debug_output_string(const char* text) {
    if (text != nullptr && osi_is_debugger_attached()) {
        std::fputs(text, stderr);
    }
}
