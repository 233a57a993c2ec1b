#include "jiv/vexq/window/vexq_busy_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/window/internal/vexq_busy_support.h"

namespace {

constexpr QSize INITIAL_SIZE(300, 50);
constexpr int FRAMED_LABEL_MARGIN = 10;

}  // namespace

VEXQ_BUSY_DLG::VEXQ_BUSY_DLG(const char* text, const char* title, QWidget* parent)
    : VEXQ_DIALOG(parent, Qt::Tool | Qt::WindowTitleHint) {
    m_restore_pending = false;
    VEXQ_WAIT_CURSOR::begin();
    setSizeGripEnabled(false);
    resize(INITIAL_SIZE);
    setWindowTitle(title != nullptr ? title : "Brenvox");

    auto* label = new QLabel(text != nullptr ? text : "Please wait while Brenvox is busy processing...");
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    if (parent == nullptr) {
        label->setFrameShape(QFrame::Box);
        label->setFrameShadow(QFrame::Plain);
        label->setMargin(FRAMED_LABEL_MARGIN);
    }
    (new QVBoxLayout(this))->addWidget(label);
    adjustSize();

    // As a child widget the box is painted at once, where a window would wait for the window manager.
    if (QWidget* host = vexq_busy_parent(parent)) {
        setParent(host, Qt::Widget);
        vexq_center_in_parent(*this);
    }
    open();
    vexq_paint_now();
}

VEXQ_BUSY_DLG::~VEXQ_BUSY_DLG() {
    hide();
    VEXQ_WAIT_CURSOR::end();
    setParent(nullptr);
}

void VEXQ_BUSY_DLG::reject() {}
