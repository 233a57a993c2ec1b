#include "jiv/vexq/zoom/vexq_set_zoom_dlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace {

constexpr const char* FORM_NAME = "VEXQ_SET_ZOOM_DLG_UI";
constexpr QSize INITIAL_SIZE(278, 74);
constexpr float FULL_SIZE = 100;

QString item_text(float percent) {
    return QString::number(percent, 'f', 1) + '%';
}

QStringList zoom_items(float min_percent, float max_percent) {
    QStringList items{item_text(FULL_SIZE)};
    for (float zoom = FULL_SIZE / 2; zoom > 0 && zoom >= min_percent; zoom /= 2) {
        items.prepend(item_text(zoom));
    }
    for (float zoom = FULL_SIZE * 2; std::isfinite(zoom) && zoom <= max_percent; zoom *= 2) {
        items.append(item_text(zoom));
    }
    return items;
}

// The combo box completes a typed number inline to the first item that begins with it, and leaves the completed
// part selected: typing 20 shows "200.0%". Enter accepts that completion. Leaving the field otherwise, by a click
// on OK for one, drops it, so that what the user typed is what is applied.
class TYPED_TEXT_KEEPER : public QObject {
public:
    // The combo box has the focus and hands its focus events to the field directly, past any filter of the field's.
    TYPED_TEXT_KEEPER(QComboBox& combo_box, QLineEdit& field) : QObject(&combo_box), m_field(field) {
        connect(&field, &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
        combo_box.installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && is_completion_pending()) {
            m_field.setText(m_typed);
        }
        return false;
    }

private:
    bool is_completion_pending() const {
        const QString shown = m_field.text();
        return !m_typed.isEmpty() && shown != m_typed && m_field.hasSelectedText() &&
               m_field.selectionStart() == m_typed.size() && shown == m_typed + m_field.selectedText();
    }

    QLineEdit& m_field;
    QString m_typed;  // what the user typed last
};

}  // namespace

VEXQ_SET_ZOOM_DLG::VEXQ_SET_ZOOM_DLG(float min_percent, float max_percent, QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_DIALOG(parent, flags), m_min_percent(min_percent), m_max_percent(max_percent) {
    build_form();
    m_combo_box->setEditable(true);
    m_combo_box->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_combo_box->setDuplicatesEnabled(false);
    m_combo_box->addItems(zoom_items(min_percent, max_percent));
    m_combo_box->addItem(FIT_TEXT);
    m_combo_box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(^[0-9]\d{0,5}(\.\d{1})?%?$)"), this));
    new TYPED_TEXT_KEEPER(*m_combo_box, *m_combo_box->lineEdit());
}

VEXQ_SET_ZOOM_DLG::~VEXQ_SET_ZOOM_DLG() = default;

void VEXQ_SET_ZOOM_DLG::build_form() {
    setObjectName(FORM_NAME);
    setWindowTitle(QCoreApplication::translate(FORM_NAME, "Zoom"));
    resize(INITIAL_SIZE);

    auto* label = new QLabel(QCoreApplication::translate(FORM_NAME, "Magnification:"), this);
    label->setObjectName("label");
    m_combo_box = new QComboBox(this);
    m_combo_box->setObjectName("comboBox");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->setObjectName("buttonBox");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout;
    column->setObjectName("verticalLayout");
    column->addWidget(label);
    column->addWidget(m_combo_box);
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->addLayout(column);
    row->addWidget(buttons);
    QMetaObject::connectSlotsByName(this);
}

void VEXQ_SET_ZOOM_DLG::select_zoom(float percent) {
    const QString text = item_text(percent);
    if (m_combo_box->findText(text, Qt::MatchFixedString) < 0) {
        m_combo_box->setInsertPolicy(QComboBox::InsertAtTop);
        m_combo_box->addItem(text);
    }
    m_combo_box->setCurrentIndex(m_combo_box->findText(text, Qt::MatchFixedString));
}

QString VEXQ_SET_ZOOM_DLG::get_current_text() const {
    return m_combo_box->currentText();
}

float VEXQ_SET_ZOOM_DLG::get_selected_zoom() const {
    bool is_number = false;
    const float percent = get_current_text().remove('%').toFloat(&is_number);
    if (!is_number) {
        return FULL_SIZE;
    }
    return percent < m_min_percent ? m_min_percent : std::min(percent, m_max_percent);
}
