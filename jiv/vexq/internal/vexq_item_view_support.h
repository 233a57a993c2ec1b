// What the tree view and the table view do alike.
#pragma once

#include <QPalette>

class QHelpEvent;
class QModelIndex;
class QWidget;

// Gives a colour group the background that the view has when it is active.
void vexq_keep_active_background(QWidget& view, QPalette::ColorGroup group);

// Shows the item's own tool tip. False if it has none.
bool vexq_show_item_tool_tip(const QModelIndex& index, const QHelpEvent& event);
