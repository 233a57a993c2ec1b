#include "jiv/vexq/crash/internal/vexq_crash_widgets.h"

#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>

#include "jiv/vexq/icons/vexq_icons.h"

namespace {

constexpr QSize REPORT_WINDOW_SIZE(600, 600);

}  // namespace

QLabel* vexq_create_critical_icon(QWidget* parent) {
    auto* label = new QLabel(parent);
    const QStyle* style = label->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    label->setPixmap(style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

QTextEdit* vexq_set_up_report_window(QDialog& dialog, const QString& title) {
    dialog.setWindowTitle(title);
    dialog.setWindowIcon(vexq_get_icon(VEXQ_BRENVOX_ICON));
    dialog.resize(REPORT_WINDOW_SIZE);

    auto* view = new QTextEdit(&dialog);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setReadOnly(true);
    return view;
}

void vexq_copy_all(QTextEdit& view) {
    view.selectAll();
    view.copy();
}
