#pragma once

#include <QAction>
#include <string>

#include "jiv/vexq/vexq_export.h"

// An action that runs a Tcl script when it is triggered, and shows the error in a message box if the script fails.
// It must live on the main thread, which owns the interpreter.
class VEXQ_EXPORT VEXQ_TCL_ACTION : public QAction {
    Q_OBJECT

public:
    explicit VEXQ_TCL_ACTION(QObject* parent);
    VEXQ_TCL_ACTION(const QString& text, QObject* parent);
    VEXQ_TCL_ACTION(const QIcon& icon, const QString& text, QObject* parent);
    ~VEXQ_TCL_ACTION() override;

    // Copies the script, which must not be null. Until then a trigger does nothing.
    void set_tcl_function(const char* script);

protected slots:
    // The script may replace itself, or delete the action.
    void execute_action();

private:
    std::string m_tcl_function;
};
