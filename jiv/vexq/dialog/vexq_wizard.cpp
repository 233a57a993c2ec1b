#include "jiv/vexq/dialog/vexq_wizard.h"

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/dialog/internal/vexq_dialog_support.h"

VEXQ_WIZARD::VEXQ_WIZARD(QWidget* parent, Qt::WindowFlags flags) : QWizard(parent, flags) {
    vexq_install_f1_help(*this, SLOT(f1_help()));
    setSizeGripEnabled(true);
}

void VEXQ_WIZARD::f1_help() {
    vexq_show_context_help(get_help_topic_string());
}

std::string VEXQ_WIZARD::get_help_topic_string() {
    return vexq_qstring_to_stl_string(windowTitle());
}
