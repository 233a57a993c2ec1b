// Reaches the widgets of Qt's own file dialog. A dialog that the desktop provides has none of them.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>

inline QLineEdit* vexq_find_file_name_edit(const QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>("fileNameEdit");
}

inline QComboBox* vexq_find_file_type_combo(const QFileDialog& dialog) {
    return dialog.findChild<QComboBox*>("fileTypeCombo");
}

// Puts a field, and its label if there is one, below the other controls. False when the dialog has no grid.
[[nodiscard]] inline bool vexq_add_file_dialog_row(QFileDialog& dialog, QWidget* label, QWidget* field) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) {
        return false;
    }
    const int row = grid->rowCount();
    if (label != nullptr) {
        grid->addWidget(label, row, 0);
    }
    grid->addWidget(field, row, 1);
    return true;
}
