#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/machine/internal/gen_machine_system.h"
#include "trelk/nuk/thr/thr_processor_set.h"

int gen_system_processor_count() {
    return thr_processor_count();
}

bool gen_system_visit_processors(const std::function<void(int)>& visit) {
    const int usable = thr_usable_processor_count();
    if (usable == 0) {
        return false;
    }
    if (usable != gen_system_processor_count()) {
        gen_debug("This process can not utilize all logical processors");
    }
    return thr_visit_processors(visit);
}
