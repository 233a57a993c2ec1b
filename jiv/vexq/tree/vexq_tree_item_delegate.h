#pragma once

#include <QStyledItemDelegate>

#include "jiv/vexq/vexq_export.h"

// True draws a radio button before the item; the state role says how.
inline constexpr int VEXQ_TREE_RADIO_BUTTON_ROLE = Qt::UserRole + 3;
inline constexpr int VEXQ_TREE_RADIO_STATE_ROLE = Qt::UserRole + 2;
inline constexpr int VEXQ_TREE_RADIO_ON = 256;
inline constexpr int VEXQ_TREE_RADIO_OFF = 257;

// The delegate that every VEXQ_TREE_VIEW starts with. It obeys the view's style flags and draws clickable icons as
// flat tool buttons. Painting for any other kind of view is an internal error.
class VEXQ_EXPORT VEXQ_TREE_ITEM_DELEGATE : public QStyledItemDelegate {
public:
    explicit VEXQ_TREE_ITEM_DELEGATE(QObject* parent = nullptr);
    ~VEXQ_TREE_ITEM_DELEGATE() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Public, because the view needs it to find the icon under the pointer.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Draws a radio button before the items that ask for one, and all others as a plain QStyledItemDelegate would.
// It only paints: the owner changes the states.
class VEXQ_EXPORT VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE : public VEXQ_TREE_ITEM_DELEGATE {
public:
    explicit VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE(QObject* parent);
    ~VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
