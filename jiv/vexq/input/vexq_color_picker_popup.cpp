#include "jiv/vexq/input/vexq_color_picker_popup.h"

#include <QGridLayout>
#include <algorithm>
#include <cmath>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/input/internal/vexq_color_picker_item.h"

namespace {

constexpr int STANDARD_COLOR_COUNT = 36;
constexpr double FULL_SATURATION = 1.0;
constexpr double PALE_SATURATION = 0.5;

}  // namespace

VEXQ_COLOR_PICKER_POPUP::VEXQ_COLOR_PICKER_POPUP(int columns, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_columns(columns) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMouseTracking(true);
    regenerate_grid();
}

void VEXQ_COLOR_PICKER_POPUP::insert_color(const QColor& color, const QString& text) {
    if (add_item(color, text)) {
        regenerate_grid();
    }
}

void VEXQ_COLOR_PICKER_POPUP::set_standard_colors(int count) {
    if (count < 0) {
        count = STANDARD_COLOR_COUNT;
    }
    const int hues = count - count / 2;
    for (int index = 0; index < count; ++index) {
        const double hue = static_cast<double>(index % hues) / hues;
        add_item(QColor::fromHsvF(hue, index < hues ? FULL_SATURATION : PALE_SATURATION, 1.0).toRgb(), {});
    }
    regenerate_grid();
}

// False when the colour is present already. The caller rebuilds the grid.
bool VEXQ_COLOR_PICKER_POPUP::add_item(const QColor& color, const QString& text) {
    if (find(color) != nullptr) {
        return false;
    }
    auto* item = new VEXQ_COLOR_PICKER_ITEM(color, text, m_item_height, this);
    vexq_safe_connect(item, SIGNAL(selected(QColor)), this, SLOT(update_selected(QColor)), Qt::AutoConnection, __FILE__,
                      __LINE__);
    m_items.append(item);
    return true;
}

VEXQ_COLOR_PICKER_ITEM* VEXQ_COLOR_PICKER_POPUP::find(const QColor& color) const {
    const auto item = std::find_if(m_items.begin(), m_items.end(), [&](auto* each) { return each->color() == color; });
    return item == m_items.end() ? nullptr : *item;
}

void VEXQ_COLOR_PICKER_POPUP::set_selected(const QColor& color) {
    if (VEXQ_COLOR_PICKER_ITEM* item = find(color)) {
        unmark_last_selected();
        item->set_selected(true);
        m_last_selected = color;
    }
}

void VEXQ_COLOR_PICKER_POPUP::update_selected(const QColor& color) {
    if (color != m_last_selected) {
        unmark_last_selected();
    }
    m_last_selected = color;
    Q_EMIT selected(color);
}

void VEXQ_COLOR_PICKER_POPUP::unmark_last_selected() {
    if (VEXQ_COLOR_PICKER_ITEM* item = find(m_last_selected)) {
        item->set_selected(false);
    }
}

void VEXQ_COLOR_PICKER_POPUP::set_item_height(int height) {
    m_item_height = height;
    update_item_size();
}

void VEXQ_COLOR_PICKER_POPUP::update_item_size() {
    for (VEXQ_COLOR_PICKER_ITEM* item : std::as_const(m_items)) {
        item->set_size(m_item_height);
    }
}

void VEXQ_COLOR_PICKER_POPUP::regenerate_grid() {
    const int columns =
        m_columns == SQUARE ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(m_items.size())))) : m_columns;

    delete m_grid;
    m_grid = new QGridLayout(this);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);

    int row = 0;
    int column = 0;
    for (VEXQ_COLOR_PICKER_ITEM* item : std::as_const(m_items)) {
        m_grid->addWidget(item, row, column);
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    updateGeometry();
    update();
}

void VEXQ_COLOR_PICKER_POPUP::mousePressEvent(QMouseEvent* /*event*/) {
    Q_EMIT cancelled();
}

void VEXQ_COLOR_PICKER_POPUP::showEvent(QShowEvent* /*event*/) {
    setFocus();
}

void VEXQ_COLOR_PICKER_POPUP::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    setFocus();
}
