#pragma once

#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class MSG_POST;

// What the framework knows of a message viewer, which a dock plug-in provides.
class VEXQ_EXPORT VEXQ_MSG_WIDGET : public QWidget {
    Q_OBJECT

public:
    enum TAB : int { SYSTEM_TAB, PROCESSING_TAB, MAX_TAB };

    explicit VEXQ_MSG_WIDGET(QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : QWidget(parent, flags) {}

    virtual void add_message(const MSG_POST& message, int tab) = 0;
    virtual void clear_messages(int tab) = 0;
    virtual void scroll_to_bottom(int /*tab*/) {}
    virtual int get_current_tab() const = 0;
};
