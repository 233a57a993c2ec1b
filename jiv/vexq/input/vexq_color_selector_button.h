#pragma once

#include <QColor>
#include <QPushButton>

#include "jiv/vexq/vexq_export.h"

class QFrame;

// A button that shows a colour, and opens the standard colour dialog to change it.
class VEXQ_EXPORT VEXQ_COLOR_SELECTOR_BUTTON : public QPushButton {
    Q_OBJECT

public:
    explicit VEXQ_COLOR_SELECTOR_BUTTON(QWidget* parent = nullptr, const QColor& color = Qt::yellow);

    // Emits nothing. An invalid colour is ignored.
    void set_color(const QColor& color);
    const QColor& get_color() const { return m_color; }

Q_SIGNALS:
    // The user confirmed the dialog.
    void color_changed(const QColor& c);

public Q_SLOTS:
    virtual void select_color(bool checked = false);

private:
    QColor m_color;
    QFrame* m_swatch;
};
