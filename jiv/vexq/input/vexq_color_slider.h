#pragma once

#include <QColor>
#include <QSlider>

#include "jiv/vexq/vexq_export.h"

// A horizontal slider drawn as the heat map up to its handle, and in one plain colour beyond it. Its position is read
// as a level: give it the range 0 to 100.
class VEXQ_EXPORT VEXQ_COLOR_SLIDER : public QSlider {
    Q_OBJECT

public:
    explicit VEXQ_COLOR_SLIDER(QWidget* parent = nullptr, QColor color = Qt::red);

    // While on, and the single step is positive, the user's moves end on 100, 100 - step, 100 - 2 * step, ...
    void enable_quantize_steps(bool enable) { m_quantize = enable; }
    // Keys and wheel move by the rounded steps; quantising uses the exact single step.
    void set_step_size(double single_step, double page_step);
    void update_slider();

public Q_SLOTS:
    void on_slider_changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_quantize = false;
    double m_step = 0;
};
