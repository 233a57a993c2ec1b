#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTreeView;

// The widgets of a tree sheet. They belong to the dialog.
struct VEXQ_TREE_SHEET_FORM {
    explicit VEXQ_TREE_SHEET_FORM(QDialog* sheet);

    QPushButton* device_button;
    QTreeView* tree;
    QStackedWidget* stack;
    QHBoxLayout* button_row;  // starts with nothing but a spacer
};
