// The tree view's set-up, its columns, and its contents as text. Input and drawing are in vexq_tree_view_events.cpp,
// the memory of expanded items in vexq_tree_view_expansion.cpp.
#include "jiv/vexq/tree/vexq_tree_view.h"

#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/internal/vexq_item_view_support.h"
#include "jiv/vexq/transfer/vexq_data_transfer_manager.h"
#include "jiv/vexq/transfer/vexq_instance_name.h"
#include "jiv/vexq/tree/internal/vexq_tree_support.h"
#include "jiv/vexq/tree/vexq_tree_header_view.h"
#include "jiv/vexq/tree/vexq_tree_item_delegate.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

constexpr const char* HIDDEN_SUFFIX = "_column_visibility";  // the value is true for a hidden column
constexpr const char* WIDTH_SUFFIX = "_column_size";

int section_count(const QHeaderView* view_header) {
    VEXQ_CHECK(view_header != NULL);
    return view_header->count();
}

std::optional<QVariant> stored_value(RIZI_REGISTRY_KEY& key, const QString& name) {
    QVariant variant;
    if (!key.get_value(name, &variant)) {
        return std::nullopt;
    }
    VEXQ_CHECK(variant.isValid());
    return variant;
}

void put_on_clipboard(const QString& text, const VEXQ_INSTANCE_NAME_LIST& names) {
    VEXQ_DATA_TRANSFER_MANAGER* data_transfer_manager = VEXQ_DATA_TRANSFER_MANAGER::get_instance();
    VEXQ_CHECK(data_transfer_manager != NULL);
    data_transfer_manager->create_mime_data();
    data_transfer_manager->add_text_format_into_clipboard(text);
    data_transfer_manager->add_instance_name_format_into_clipboard(names);
}

}  // namespace

bool vexq_is_testing_clickable_icons() {
    static const bool is_on = cfg_is_on("test_clickable_icons");
    return is_on;
}

const VEXQ_TREE_VIEW& vexq_tree_view_of_item(const QStyleOptionViewItem& option, const QModelIndex& index) {
    VEXQ_CHECK(index.isValid());
    const auto* tree_view = dynamic_cast<const VEXQ_TREE_VIEW*>(option.widget);
    VEXQ_CHECK(tree_view != nullptr);
    return *tree_view;
}

VEXQ_TREE_VIEW::VEXQ_TREE_VIEW(QWidget* parent, unsigned int style)
    : QTreeView(parent), m_style(style), m_header_view(new VEXQ_TREE_HEADER_VIEW(this)) {
    setMouseTracking(true);
    setUniformRowHeights(true);
    setItemDelegate(new VEXQ_TREE_ITEM_DELEGATE(this));

    m_header_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header_view->setStretchLastSection(true);
    setHeader(m_header_view);
    vexq_safe_connect(m_header_view, SIGNAL(customContextMenuRequested(const QPoint&)), this,
                      SLOT(custom_context_menu(const QPoint&)));
    vexq_safe_connect(m_header_view, SIGNAL(mouse_enter()), this, SLOT(header_enter()));

    vexq_keep_active_background(*this, QPalette::Disabled);
}

VEXQ_TREE_VIEW::~VEXQ_TREE_VIEW() = default;

unsigned int VEXQ_TREE_VIEW::get_style() const {
    return m_style;
}

void VEXQ_TREE_VIEW::set_style(unsigned int style) {
    m_style = style;
    update();
    viewport()->update();
}

void VEXQ_TREE_VIEW::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int horizontal_position = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal_position);
}

void VEXQ_TREE_VIEW::emit_clicked_signal(const QModelIndex& index) {
    Q_EMIT clicked(index);
}

bool VEXQ_TREE_VIEW::handle_f1_help() {
    return false;
}

void VEXQ_TREE_VIEW::item_check_state_changed(QString /*item_text*/) {}

Qt::CheckState VEXQ_TREE_VIEW::get_check_state(int value) {
    return value == Qt::Checked || value == Qt::Unchecked ? static_cast<Qt::CheckState>(value) : Qt::PartiallyChecked;
}

int VEXQ_TREE_VIEW::get_check_state(Qt::CheckState state) {
    return get_check_state(static_cast<int>(state));
}

void VEXQ_TREE_VIEW::header_enter() {
    Q_EMIT header_mouse_enter();
}

const QAbstractItemModel& VEXQ_TREE_VIEW::required_model() const {
    const QAbstractItemModel* view_model = model();
    VEXQ_CHECK(view_model != NULL);
    return *view_model;
}

QModelIndexList VEXQ_TREE_VIEW::children_of(const QModelIndex& parent) const {
    const QAbstractItemModel& view_model = required_model();
    QModelIndexList children;
    for (int row = 0, rows = view_model.rowCount(parent); row < rows; ++row) {
        const QModelIndex item_index = view_model.index(row, 0, parent);
        VEXQ_CHECK(item_index.isValid());
        children.append(item_index);
    }
    return children;
}

// Columns

void VEXQ_TREE_VIEW::set_column_always_hidden(int column, bool hidden) {
    if (column < 0) {
        return;
    }
    if (column >= m_always_hidden_columns.size()) {
        m_always_hidden_columns.resize(column + 1);
    }
    m_always_hidden_columns.setBit(column, hidden);
}

bool VEXQ_TREE_VIEW::is_column_always_hidden(int column) const {
    return column >= 0 && column < m_always_hidden_columns.size() && m_always_hidden_columns.testBit(column);
}

void VEXQ_TREE_VIEW::custom_context_menu(const QPoint& /*position*/) {
    QMenu menu;
    populate_column_selection_menu(&menu);
    menu.exec(QCursor::pos());
}

void VEXQ_TREE_VIEW::populate_column_selection_menu(QMenu* menu) {
    VEXQ_CHECK(menu != NULL);
    const QAbstractItemModel& view_model = required_model();
    for (int column = 1, columns = section_count(header()); column < columns; ++column) {
        const QString title = view_model.headerData(column, Qt::Horizontal).toString();
        if (is_column_always_hidden(column) || title.isEmpty()) {
            continue;
        }
        QAction* menu_action = menu->addAction(title);
        VEXQ_CHECK(menu_action != NULL);
        menu_action->setCheckable(true);
        menu_action->setChecked(!isColumnHidden(column));
        connect(menu_action, &QAction::triggered, this, [this, column] { perform_signal_mapper_menu_action(column); });
    }
}

void VEXQ_TREE_VIEW::perform_signal_mapper_menu_action(int index) {
    setColumnHidden(index, !isColumnHidden(index));
    if (!isColumnHidden(index)) {
        resizeColumnToContents(index);
    }
    Q_EMIT column_visibility_changed(index);
}

void VEXQ_TREE_VIEW::set_column_visibility_registry_string(const QString& name) {
    m_registry_string = name;
}

QString VEXQ_TREE_VIEW::column_settings_group() const {
    const QWidget* parent_widget = parentWidget();
    VEXQ_CHECK(parent_widget != NULL);
    const QString registry_string = m_registry_string.isEmpty() ? parent_widget->objectName() : m_registry_string;
    VEXQ_CHECK(!registry_string.isEmpty());
    required_model();  // also for a view without columns, which would never ask for it
    return registry_string;
}

QString VEXQ_TREE_VIEW::column_value_name(int column, const char* suffix) const {
    // The settings file would take either slash for the start of a sub-group.
    return required_model().headerData(column, Qt::Horizontal).toString().replace('/', '_').replace('\\', '_') + suffix;
}

void VEXQ_TREE_VIEW::save_column_visibility_to_registry() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::LIST_CONTROLS), column_settings_group());
    for (int column = 0, columns = section_count(header()); column < columns; ++column) {
        key.set_value(column_value_name(column, HIDDEN_SUFFIX), isColumnHidden(column));
        key.set_value(column_value_name(column, WIDTH_SUFFIX), columnWidth(column));
    }
}

void VEXQ_TREE_VIEW::load_column_visibility_from_registry() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::LIST_CONTROLS), column_settings_group());
    for (int column = 0, columns = section_count(header()); column < columns; ++column) {
        if (const auto hidden = stored_value(key, column_value_name(column, HIDDEN_SUFFIX))) {
            setColumnHidden(column, hidden->toBool() || is_column_always_hidden(column));
        }
        const auto width = stored_value(key, column_value_name(column, WIDTH_SUFFIX));
        if (!width) {
            resizeColumnToContents(column);
        } else if (width->toInt() > 0) {  // a hidden column is saved with 0, and must not come back that narrow
            setColumnWidth(column, width->toInt());
        }
    }
}

// Contents as text

void VEXQ_TREE_VIEW::on_copy_selection(bool all_columns, const char* prefix) {
    QModelIndexList selected = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    selected.erase(
        std::remove_if(selected.begin(), selected.end(), [](const QModelIndex& index) { return index.column() != 0; }),
        selected.end());
    vexq_sort_in_tree_order(selected);

    QString text;
    VEXQ_INSTANCE_NAME_LIST names;
    for (const QModelIndex& index : selected) {
        const QString path = QString::fromUtf8(prefix) + index.data().toString();
        text += path + '\t' + (all_columns ? trailing_cells_text(index) : QString()) + '\n';
        VEXQ_INSTANCE_NAME name;
        name.set_hpath(vexq_qstring_to_stl_string(path));
        names.insert(name);
    }
    if (!text.isEmpty()) {
        put_on_clipboard(text, names);
    }
}

QString VEXQ_TREE_VIEW::trailing_cells_text(const QModelIndex& index) const {
    QString text;
    for (int column = 1, columns = required_model().columnCount(); column < columns; ++column) {
        if (!isColumnHidden(column)) {
            text += index.siblingAtColumn(column).data().toString() + '\t';
        }
    }
    return text;
}

void VEXQ_TREE_VIEW::dump_tree_view_data(const QModelIndex& index, std::vystra_ofstream& out, int level) {
    const int columns = required_model().columnCount();
    if (index.isValid()) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex cell = index.siblingAtColumn(column);
            if (isColumnHidden(column) || !cell.isValid()) {
                continue;
            }
            if (column == 0 && level > 0) {
                out << '|' << std::string(level, '-');
            }
            out << vexq_qstring_to_stl_string(cell.data().toString()) << '\t';
        }
        out << '\n';
    }
    for (const QModelIndex& child : children_of(index)) {
        dump_tree_view_data(child, out, level + 1);
    }
}
