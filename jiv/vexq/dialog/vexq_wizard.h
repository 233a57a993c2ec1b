#pragma once

#include <QWizard>
#include <string>

#include "jiv/vexq/vexq_export.h"

// The base of the framework's wizards: F1 help, a size grip and no "?" in the title bar. Unlike VEXQ_DIALOG it does
// not remember its geometry.
class VEXQ_EXPORT VEXQ_WIZARD : public QWizard {
    Q_OBJECT

public:
    explicit VEXQ_WIZARD(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected Q_SLOTS:
    void f1_help();

protected:
    // The window title, unless a derived wizard names another topic.
    virtual std::string get_help_topic_string();
};
