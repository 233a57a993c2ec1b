#include "jiv/vexq/actions/vexq_tcl_action.h"

#include <tcl.h>

#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

VEXQ_TCL_ACTION::VEXQ_TCL_ACTION(QObject* parent) : VEXQ_TCL_ACTION(QString(), parent) {}

VEXQ_TCL_ACTION::VEXQ_TCL_ACTION(const QString& text, QObject* parent) : VEXQ_TCL_ACTION(QIcon(), text, parent) {}

VEXQ_TCL_ACTION::VEXQ_TCL_ACTION(const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent) {
    const bool okay = connect(this, SIGNAL(triggered()), this, SLOT(execute_action()));
    VEXQ_CHECK(okay);
}

VEXQ_TCL_ACTION::~VEXQ_TCL_ACTION() = default;

void VEXQ_TCL_ACTION::set_tcl_function(const char* script) {
    VEXQ_CHECK(script != nullptr);
    m_tcl_function = script;
}

void VEXQ_TCL_ACTION::execute_action() {
    const std::string script = m_tcl_function;  // no member is safe to use once the script runs
    if (ytcl_tcl_eval(ytcl_get_interpreter(), script, false) != TCL_OK) {
        const char* error_info = Tcl_GetVar2(ytcl_get_interpreter(), "errorInfo", nullptr, TCL_GLOBAL_ONLY);
        vexq_message_box("Invalid internal command: \n" + QString::fromUtf8(error_info), MSG_PROMPT_OK);
    }
}
