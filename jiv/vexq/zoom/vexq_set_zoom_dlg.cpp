#include "jiv/vexq/zoom/vexq_set_zoom_dlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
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
    // A completion would put an item's text in place of the number typed, and OK or Enter would apply that: typing
    // 20 would give 200.0%. What the user types is what is applied.
    m_combo_box->setCompleter(nullptr);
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
