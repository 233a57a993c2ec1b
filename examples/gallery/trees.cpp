// Trees, tables and the small controls.
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "examples/gallery/gallery.h"
#include "jiv/vexq/controls/vexq_checklist.h"
#include "jiv/vexq/controls/vexq_help.h"
#include "jiv/vexq/controls/vexq_radio_groupbox.h"
#include "jiv/vexq/controls/vexq_tooltip.h"
#include "jiv/vexq/controls/vexq_vertical_label.h"
#include "jiv/vexq/grid/vexq_grid_table_header_view.h"
#include "jiv/vexq/grid/vexq_grid_table_proxy_model.h"
#include "jiv/vexq/grid/vexq_grid_table_view.h"
#include "jiv/vexq/grid/vexq_table_view.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/tree/vexq_frozen_tree_view.h"
#include "jiv/vexq/tree/vexq_line_edit_filter.h"
#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"
#include "jiv/vexq/tree/vexq_tree_item_delegate.h"
#include "jiv/vexq/tree/vexq_tree_model.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/tree/vexq_tree_sheet.h"

namespace {

constexpr int NAME_WIDTH = 200;

VEXQ_TREE_FILTER_MODEL* create_design(QObject* owner) {
    auto* model = new VEXQ_TREE_FILTER_MODEL(owner);
    model->setHorizontalHeaderLabels({"Name", "Kind", "Placement"});
    for (const QString block : {"adder", "counter", "decoder"}) {
        auto* folder = new QStandardItem(vexq_get_icon(VEXQ_CLOSED_FOLDER_ICON), block);
        folder->setData(true, VEXQ_TREE_CLICKABLE_ICON_ROLE);
        for (const QString kind : {"AND2", "OR2", "DFF"}) {
            auto* placement = new QStandardItem("fixed");
            placement->setData(true, VEXQ_TREE_RADIO_BUTTON_ROLE);
            placement->setData(kind == "DFF" ? VEXQ_TREE_RADIO_ON : VEXQ_TREE_RADIO_OFF, VEXQ_TREE_RADIO_STATE_ROLE);
            folder->appendRow({new QStandardItem(block + '_' + kind.toLower()), new QStandardItem(kind), placement});
        }
        model->appendRow({folder, new QStandardItem("block"), new QStandardItem});
    }
    return model;
}

QWidget* create_filtered_tree() {
    auto* page = new QWidget;
    VEXQ_TREE_FILTER_MODEL* model = create_design(page);
    model->create_filter_model(0);
    model->insert_filter_column(1);

    auto* tree = new VEXQ_TREE_VIEW(page, VEXQ_TREE_STYLE_GRID_LINES | VEXQ_TREE_STYLE_CLICKABLE_ICONS);
    tree->setModel(model->get_filter_model());
    tree->setItemDelegateForColumn(2, new VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE(tree));
    tree->setColumnWidth(0, NAME_WIDTH);
    tree->expandAll();
    QObject::connect(tree, &VEXQ_TREE_VIEW::icon_clicked,
                     [tree](const QModelIndex& index) { tree->setExpanded(index, !tree->isExpanded(index)); });

    auto* filter = new VEXQ_LINE_EDIT_FILTER;
    QObject::connect(filter, &QLineEdit::textChanged, tree, [model, tree](const QString& keyword) {
        model->get_filter_model()->regexp_filter(keyword);
        tree->expandAll();
    });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(filter);
    layout->addWidget(tree);
    return page;
}

QWidget* create_frozen_tree() {
    auto* tree = new VEXQ_TREE_VIEW;
    auto* frozen = new VEXQ_FROZEN_TREE_VIEW(tree);
    VEXQ_TREE_FILTER_MODEL* model = create_design(tree);
    tree->setModel(model);
    tree->setColumnWidth(0, NAME_WIDTH);
    tree->setColumnWidth(1, 5 * NAME_WIDTH);  // wide enough to scroll
    frozen->setModel(model);
    frozen->setSelectionModel(tree->selectionModel());
    frozen->hideColumn(1);
    frozen->hideColumn(2);
    frozen->setFrameShape(QFrame::NoFrame);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setFixedWidth(NAME_WIDTH);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* overlay = new QHBoxLayout(tree);
    overlay->setContentsMargins(0, 0, 0, tree->horizontalScrollBar()->sizeHint().height());
    overlay->addWidget(frozen, 0, Qt::AlignLeft);
    QObject::connect(frozen, &QTreeView::expanded, tree, &QTreeView::expand);
    QObject::connect(frozen, &QTreeView::collapsed, tree, &QTreeView::collapse);
    QObject::connect(frozen->verticalScrollBar(), &QScrollBar::valueChanged, tree->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, frozen->verticalScrollBar(),
                     &QScrollBar::setValue);
    tree->expandAll();
    frozen->sync_expanded_state();
    return tree;
}

QAbstractItemModel* create_timings(QObject* owner) {
    auto* data = new QStandardItemModel(owner);
    for (const QString line : {"clk,9,10.5,0.2", "reset,100,112,0.35", "Data,10,14,0.1"}) {
        QList<QStandardItem*> row;
        for (const QString& text : line.split(',')) {
            row.append(new QStandardItem(text));
        }
        row.front()->setToolTip("The net " + row.front()->text());
        data->appendRow(row);
    }
    auto* sorted = new VEXQ_GRID_TABLE_PROXY_MODEL(owner);
    sorted->setSourceModel(data);
    sorted->sort(1);
    return sorted;
}

QWidget* create_grid_table() {
    auto* table = new VEXQ_GRID_TABLE_VIEW;
    table->setModel(create_timings(table));
    table->set_grid_header_view(Qt::Horizontal, 2);
    VEXQ_GRID_TABLE_HEADER_VIEW* header = table->grid_header_view(Qt::Horizontal);
    const auto add_cell = [header](const char* text, int row, int column, int rows, int columns) {
        header->set_cell_span(row, column, rows, columns);
        header->set_cell_data(row, column, text, Qt::DisplayRole);
    };
    add_cell("Net", 0, 0, 2, 1);
    add_cell("Delay (ns)", 0, 1, 1, 2);
    add_cell("Least", 1, 1, 1, 1);
    add_cell("Most", 1, 2, 1, 1);
    add_cell("Skew", 0, 3, 2, 1);
    header->setSectionsClickable(true);
    header->resize_sections_to_contents();
    table->setSortingEnabled(true);
    table->sortByColumn(1, Qt::AscendingOrder);
    return table;
}

QWidget* create_plain_table() {
    auto* table = new VEXQ_TABLE_VIEW;
    table->setModel(create_timings(table));
    return table;
}

template <class CONTROL>
CONTROL* create_with_help(const QString& text) {
    auto* control = new CONTROL;
    control->set_text(text);
    control->set_help_tooltip("Help for this setting,\non two lines.");
    return control;
}

QWidget* create_controls() {
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    auto* clocks = new VEXQ_CHECKLIST(page, true);
    for (const char* clock : {"clk_fast", "clk_slow", "pll_out"}) {
        clocks->addItem(clock);
    }
    clocks->set_text("clk*");
    form->addRow(create_with_help<VEXQ_LABEL_WITH_HELP>("Clocks:"), clocks);
    form->addRow(create_with_help<VEXQ_CHECKBOX_WITH_HELP>("Report unconstrained paths"));
    form->addRow(create_with_help<VEXQ_RADIOBUTTON_WITH_HELP>("Worst case only"));
    for (const char* title : {"Fixed period", "Fixed frequency"}) {
        auto* box = new VEXQ_RADIO_GROUPBOX(title, page);
        (new QFormLayout(box))->addRow("Value:", new QSpinBox);
        box->setChecked(true);
        form->addRow(box);
    }
    auto* button = new QPushButton("Show a tip in a second");
    auto* tip = new VEXQ_TOOLTIP(page);
    QObject::connect(button, &QPushButton::clicked, tip, [tip] { tip->show_tooltip("This tip stays five seconds."); });
    form->addRow(button);

    auto* heading = new VEXQ_VERTICAL_LABEL;
    heading->setText("Timing settings");
    heading->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(heading);
    layout->addLayout(form, 1);
    return page;
}

VEXQ_TREE_PAGE* create_settings_page(int id, const QString& title) {
    auto* page = new VEXQ_TREE_PAGE(id);
    auto* option = new QCheckBox("Use these settings");
    page->get_ui_page_widget()->setWindowTitle(title);
    (new QFormLayout(page->get_ui_page_widget()))->addRow(option);
    QObject::connect(option, &QCheckBox::toggled, page, &VEXQ_TREE_PAGE::changed);
    return page;
}

void open_settings(QWidget* parent) {
    VEXQ_TREE_SHEET sheet("Settings", parent, {}, true);
    QStandardItem* general =
        sheet.add_page(create_settings_page(1, "General"), nullptr, false, VEXQ_CLOSED_FOLDER_ICON);
    sheet.add_page(create_settings_page(2, "Fonts"), general, true, VEXQ_ICON_NONE);
    sheet.add_page(create_settings_page(3, "Timing"), nullptr, false, VEXQ_CLOSED_FOLDER_ICON);
    sheet.get_page(1);  // brings the buttons
    sheet.exec();
}

const GALLERY_SECTION section("Trees and tables", [](GALLERY_SECTION& trees) {
    trees.add_page("Filtered tree", create_filtered_tree);
    trees.add_page("Frozen column", create_frozen_tree);
    trees.add_page("Grid table", create_grid_table);
    trees.add_page("Plain table", create_plain_table);
    trees.add_page("Small controls", create_controls);
    trees.add_dialog("Tree sheet", open_settings);
});

}  // namespace
