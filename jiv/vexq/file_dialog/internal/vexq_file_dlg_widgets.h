// Reaches the widgets of Qt's own file dialog. A dialog that the desktop provides has none of them.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <utility>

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

// Qt sizes the size and date columns of its detail view for short texts that few locales write, and cuts them off.
// Whenever a folder has been read, this widens them to what it shows; the first time it also takes their room from the
// name column, as far as the names allow. A column that the user made wider stays so.
inline void vexq_fit_file_dialog_columns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) {
        return;
    }
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view, is_first = true]() mutable {
        constexpr int NAME_COLUMN = 0;
        constexpr int SIZE_COLUMN = 1;
        constexpr int DATE_COLUMN = 3;
        QHeaderView& header = *view->header();
        const auto needed = [&](int column) {
            return std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                            header.sectionSizeHint(column));
        };
        for (const int column : {SIZE_COLUMN, DATE_COLUMN}) {
            header.resizeSection(column, std::max(needed(column), header.sectionSize(column)));
        }
        if (!std::exchange(is_first, false)) {
            return;
        }
        const int others = header.length() - header.sectionSize(NAME_COLUMN);
        const int room = std::max(needed(NAME_COLUMN), view->viewport()->width() - others);
        header.resizeSection(NAME_COLUMN, std::min(room, header.sectionSize(NAME_COLUMN)));
    });
}
