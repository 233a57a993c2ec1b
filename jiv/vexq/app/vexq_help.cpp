#include "jiv/vexq/app/vexq_help.h"

#include "jiv/vexq/internal/vexq_module.h"
#include "trelk/h/brenvox_no_destructor.h"

void vexq_show_context_help(const std::string& topic) {
    // Never unloaded: the module may keep a window open.
    static const BRENVOX_NO_DESTRUCTOR<VEXQ_MODULE> help("sys_brovel");
    help->function<void(const std::string&)>("brovel_dyn_show_context_impl")(topic);
}
