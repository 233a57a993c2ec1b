#include "jiv/vexq/zoom/internal/vexq_drag_feedback.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>

namespace {

constexpr double PEN_WIDTH = 2.0;
constexpr double PERCENT_PER_PIXEL = 0.2;
constexpr double SMALLEST_PERCENT = 0.5;

}  // namespace

QLabel* vexq_create_feedback_label(const QString& text, QWidget* overlay) {
    auto* label = new QLabel(text, overlay);
    label->setForegroundRole(QPalette::Highlight);
    label->ensurePolished();
    label->setAlignment(Qt::AlignLeft);
    label->setAutoFillBackground(true);
    label->setStyleSheet("background-color: rgba(255, 255, 255, 200);");
    label->hide();
    return label;
}

void vexq_set_feedback_text(QLabel* label, const QString& text) {
    const QFontMetrics metrics = label->fontMetrics();
    label->setFixedWidth(metrics.boundingRect(text).width() + metrics.averageCharWidth());
    label->setText(text);
}

QPen vexq_feedback_pen() {
    return {QApplication::palette().color(QPalette::Highlight), PEN_WIDTH};
}

double vexq_drag_percent(int pixels) {
    return std::max(SMALLEST_PERCENT, 100.0 + PERCENT_PER_PIXEL * pixels);
}

QString vexq_percent_text(double percent) {
    return QString::number(percent, 'g', 6) + '%';
}
