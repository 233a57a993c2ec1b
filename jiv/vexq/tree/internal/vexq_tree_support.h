// What the tree view, its delegate and the tree model share.
#pragma once

#include <QModelIndex>
#include <QRect>

class QStyleOptionViewItem;
class VEXQ_TREE_VIEW;

// Between a clickable icon and the edge of its button, in pixels.
inline constexpr int VEXQ_ICON_BUTTON_PADDING = 3;

// The frame that the delegate draws around an icon, and the area in which the view takes clicks.
inline QRect vexq_icon_button_rect(const QRect& icon) {
    return icon + (QMargins() + VEXQ_ICON_BUTTON_PADDING);
}

// The INI switch test_clickable_icons, which draws every icon of every tree as a button. It is read once.
bool vexq_is_testing_clickable_icons();

// The tree view for which an item is being painted. Any other widget, or an invalid item, is an internal error.
const VEXQ_TREE_VIEW& vexq_tree_view_of_item(const QStyleOptionViewItem& option, const QModelIndex& index);

// See VEXQ_TREE_MODEL::sort_index_list_by_positions; this serves indexes of any kind of model.
void vexq_sort_in_tree_order(QModelIndexList& indexes);
