#include "jiv/vexq/tree/vexq_tree_item_delegate.h"

#include <QApplication>
#include <QDebug>

#include "jiv/vexq/tree/internal/vexq_tree_support.h"
#include "jiv/vexq/tree/vexq_tree_view.h"

namespace {

constexpr int EXTRA_ROW_HEIGHT = 2;

bool wants_icon_button(const QModelIndex& index) {
    return index.isValid() && (vexq_is_testing_clickable_icons() || index.data(VEXQ_TREE_CLICKABLE_ICON_ROLE).toBool());
}

bool wants_radio_button(const QModelIndex& index) {
    return index.data(VEXQ_TREE_RADIO_BUTTON_ROLE).toBool();
}

// State_Sunken while the item's icon is being pressed, State_Raised under the pointer, State_None for a flat button.
QStyle::StateFlag button_relief(const VEXQ_TREE_VIEW& view, const QStyleOptionViewItem& item, const QModelIndex& index,
                                const QPoint& pointer) {
    if (!item.rect.contains(pointer) || !item.state.testFlag(QStyle::State_MouseOver)) {
        return QStyle::State_None;
    }
    const QPersistentModelIndex icon_down = view.get_icon_down();
    if (icon_down == index) {
        return QApplication::mouseButtons().testFlag(Qt::LeftButton) ? QStyle::State_Sunken : QStyle::State_Raised;
    }
    return icon_down.isValid() ? QStyle::State_None : QStyle::State_Raised;
}

void paint_icon_button(QPainter* painter, const VEXQ_TREE_VIEW& view, const QStyleOptionViewItem& item,
                       const QModelIndex& index) {
    const QRect icon_rect = view.style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, &view);
    if (!icon_rect.isValid() || item.icon.isNull() || !item.state.testFlag(QStyle::State_Enabled)) {
        return;
    }
    item.icon.paint(painter, icon_rect, item.decorationAlignment,
                    item.state.testFlag(QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal,
                    item.state.testFlag(QStyle::State_Open) ? QIcon::On : QIcon::Off);

    const QPoint pointer = view.viewport()->mapFromGlobal(QCursor::pos());
    const QStyle::StateFlag relief = button_relief(view, item, index, pointer);
    QStyleOptionToolButton button;
    button.icon = item.icon;
    button.iconSize = icon_rect.size();
    button.rect = vexq_icon_button_rect(icon_rect);
    button.state = item.state | QStyle::State_AutoRaise | relief;
    button.subControls = QStyle::SC_ToolButton;
    button.features = QStyleOptionToolButton::None;
    button.activeSubControls = relief == QStyle::State_None ? QStyle::SC_None : QStyle::SC_All;
    if (vexq_is_testing_clickable_icons()) {
        qDebug() << "opt.rect" << item.rect << "iconRect" << icon_rect << "tb.rect" << button.rect << "pos" << pointer
                 << "padding" << VEXQ_ICON_BUTTON_PADDING;
    }
    view.style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, &view);
}

}  // namespace

VEXQ_TREE_ITEM_DELEGATE::VEXQ_TREE_ITEM_DELEGATE(QObject* parent) : QStyledItemDelegate(parent) {}

VEXQ_TREE_ITEM_DELEGATE::~VEXQ_TREE_ITEM_DELEGATE() = default;

void VEXQ_TREE_ITEM_DELEGATE::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const VEXQ_TREE_VIEW& view = vexq_tree_view_of_item(option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if ((view.get_style() & VEXQ_TREE_STYLE_NO_FOCUS_FRAME) != 0) {
        item.state &= ~QStyle::State_HasFocus;
    }
    view.style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, &view);

    const bool has_buttons = (view.get_style() & VEXQ_TREE_STYLE_CLICKABLE_ICONS) != 0;
    if ((has_buttons || vexq_is_testing_clickable_icons()) && wants_icon_button(index)) {
        paint_icon_button(painter, view, item, index);
    }
}

QSize VEXQ_TREE_ITEM_DELEGATE::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (size.isValid()) {
        size.rheight() += EXTRA_ROW_HEIGHT;
    }
    if (wants_icon_button(index)) {
        size.rheight() += VEXQ_ICON_BUTTON_PADDING;
    }
    return size;
}

void VEXQ_TREE_ITEM_DELEGATE::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
}

VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE::VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE(QObject* parent)
    : VEXQ_TREE_ITEM_DELEGATE(parent) {}

VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE::~VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE() = default;

void VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    if (!wants_radio_button(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle& style = *QApplication::style();
    const int spacing = style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option);
    const int label_left =
        option.rect.left() + style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option) + spacing;

    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.rect.setLeft(label_left);
    QStyledItemDelegate::paint(painter, item, index);

    item.rect.setLeft(option.rect.left());
    item.rect.setRight(label_left);
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter);

    const int state = index.data(VEXQ_TREE_RADIO_STATE_ROLE).toInt();
    if (state == VEXQ_TREE_RADIO_ON) {
        item.state |= QStyle::State_On;
    } else if (state == VEXQ_TREE_RADIO_OFF) {
        item.state |= QStyle::State_Off;
    }
    item.rect = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option).translated(spacing / 2, 0);
    style.drawPrimitive(QStyle::PE_IndicatorRadioButton, &item, painter);
}

QSize VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE::sizeHint(const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (wants_radio_button(index)) {
        const int indicator_height = QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option);
        size.setHeight(qMax(size.height(), indicator_height));
    }
    return size;
}
