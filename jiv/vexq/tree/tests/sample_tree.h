#pragma once

#include <QStandardItemModel>
#include <QStringList>

// Fills a model from lines such as "  adder,AND2": two blanks for each level, and commas between the cells.
inline void fill_tree(QStandardItemModel& model, const QStringList& lines) {
    QList<QStandardItem*> parents{model.invisibleRootItem()};
    for (const QString& line : lines) {
        const int level = (line.size() - line.trimmed().size()) / 2;
        QList<QStandardItem*> row;
        for (const QString& cell : line.trimmed().split(',')) {
            row.append(new QStandardItem(cell));
        }
        parents[level]->appendRow(row);
        parents = parents.mid(0, level + 1) << row.front();
    }
}

inline QModelIndex index_named(const QAbstractItemModel& model, const QString& text) {
    return model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

// The texts of column 0, depth first.
inline QStringList texts_of(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        texts << index.data().toString() << texts_of(model, index);
    }
    return texts;
}
