#include "jiv/vexq/tree/internal/vexq_tree_sheet_form.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>

#include "jiv/vexq/internal/vexq_named.h"

namespace {

constexpr const char* SHEET_NAME = "VEXQ_TREE_SHEET";
constexpr QSize INITIAL_SIZE(800, 584);
constexpr QSize SPACER_SIZE(40, 20);
constexpr int MINIMUM_TREE_WIDTH = 300;

QString translated(const char* text) {
    return QCoreApplication::translate(SHEET_NAME, text);
}

QHBoxLayout* create_row_with_spacer(const char* name) {
    auto* row = vexq_named(name, new QHBoxLayout);
    row->addItem(new QSpacerItem(SPACER_SIZE.width(), SPACER_SIZE.height(), QSizePolicy::Expanding));
    return row;
}

QTreeView* create_tree() {
    auto* tree = vexq_named("m_tree_view", new QTreeView);
    tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tree->setMinimumWidth(MINIMUM_TREE_WIDTH);
    tree->setFrameShape(QFrame::WinPanel);
    tree->header()->setStretchLastSection(false);
    return tree;
}

QSplitter* create_splitter(const VEXQ_TREE_SHEET_FORM& form, QWidget* sheet) {
    auto* splitter = vexq_named("splitter", new QSplitter(Qt::Horizontal, sheet));
    splitter->setChildrenCollapsible(false);
    splitter->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    splitter->addWidget(form.tree);

    auto* page_side = vexq_named("layoutWidget", new QWidget(splitter));
    auto* layout = vexq_named("verticalLayout", new QVBoxLayout(page_side));
    layout->setContentsMargins({});
    layout->addWidget(form.stack, 1);
    layout->addLayout(form.button_row);
    return splitter;
}

}  // namespace

VEXQ_TREE_SHEET_FORM::VEXQ_TREE_SHEET_FORM(QDialog* sheet)
    : device_button(vexq_named("m_device_button", new QPushButton(translated("Device/Board..."), sheet))),
      tree(create_tree()),
      stack(vexq_named("m_stacked_widget", new QStackedWidget)),
      button_row(create_row_with_spacer("horizontalLayout_2")) {
    sheet->setObjectName(SHEET_NAME);
    sheet->setWindowTitle(translated("Tree Sheet"));
    sheet->resize(INITIAL_SIZE);
    sheet->setModal(true);

    QHBoxLayout* top_row = create_row_with_spacer("horizontalLayout_3");
    top_row->insertWidget(0, vexq_named("label", new QLabel(translated("Category:"), sheet)));
    top_row->addWidget(device_button);

    auto* rows = vexq_named("gridLayout", new QGridLayout);
    rows->addLayout(top_row, 0, 0);
    rows->addWidget(create_splitter(*this, sheet), 1, 0);
    rows->setRowStretch(1, 1);
    vexq_named("gridLayout_2", new QGridLayout(sheet))->addLayout(rows, 0, 0);
    QWidget::setTabOrder(tree, device_button);
}
