#include "jiv/vexq/dock/vexq_flow_navigator.h"

#include <QAction>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/tree/vexq_tree_model.h"

namespace {

constexpr int ACTION_KEY_ROLE = Qt::UserRole + 1;

QString without_mnemonics(QString text) {
    constexpr const char* LITERAL_AMPERSAND = "ZZZ";
    return text.replace("&&", LITERAL_AMPERSAND).remove('&').replace(LITERAL_AMPERSAND, "&");
}

}  // namespace

VEXQ_FLOW_NAVIGATOR::VEXQ_FLOW_NAVIGATOR(QWidget* parent, unsigned int style)
    : VEXQ_TREE_VIEW(parent, style), m_model(new VEXQ_TREE_MODEL(this)) {
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(NoSelection);
    setExpandsOnDoubleClick(false);
    setStyleSheet("QTreeView::item:hover{background-color:#BFDAFF;}");
    setFocusPolicy(Qt::NoFocus);
    vexq_safe_connect(this, SIGNAL(clicked(const QModelIndex&)), this, SLOT(item_clicked(const QModelIndex&)));
}

VEXQ_FLOW_NAVIGATOR::~VEXQ_FLOW_NAVIGATOR() {
    // Actions that are children of the view die after its members.
    for (const ENTRY& entry : m_action_map) {
        if (entry.action != nullptr) {
            entry.action->disconnect(this);
        }
    }
}

QStandardItem* VEXQ_FLOW_NAVIGATOR::register_section(const QString& title) {
    auto* item = new QStandardItem(title);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setSelectable(false);
    item->setEnabled(false);
    item->setForeground(palette().brush(QPalette::Active, QPalette::WindowText));
    return item;
}

QStandardItem* VEXQ_FLOW_NAVIGATOR::append_section(const QString& title) {
    QStandardItem* item = register_section(title);
    m_model->appendRow(item);
    return item;
}

QStandardItem* VEXQ_FLOW_NAVIGATOR::register_action(QAction* action) {
    VEXQ_CHECK(action != nullptr);
    const int key = m_action_map.size() + 1;
    auto* item = new QStandardItem;
    item->setData(key, ACTION_KEY_ROLE);
    item->setSelectable(false);
    m_action_map[key] = {action, item};
    connect(action, &QAction::changed, this, [this, key] { update_item(key); });
    connect(action, &QObject::destroyed, this, [this, key] { hide_row_of(key); });
    update_item(key);
    return item;
}

QStandardItem* VEXQ_FLOW_NAVIGATOR::append_action(QAction* action, QStandardItem* parent) {
    QStandardItem* item = register_action(action);
    (parent != nullptr ? parent : m_model->invisibleRootItem())->appendRow(item);
    set_item_hidden(*item, !action->isVisible());
    expandAll();
    resizeColumnToContents(0);
    return item;
}

void VEXQ_FLOW_NAVIGATOR::set_item_hidden(const QStandardItem& item, bool hidden) {
    if (const QModelIndex index = item.index(); index.isValid()) {
        setRowHidden(index.row(), index.parent(), hidden);
    }
}

void VEXQ_FLOW_NAVIGATOR::hide_row_of(int action_key) {
    set_item_hidden(*m_action_map[action_key].item, true);
}

void VEXQ_FLOW_NAVIGATOR::update_item(int action_key) {
    VEXQ_CHECK(m_action_map.contains(action_key));
    const auto [action, item] = m_action_map.value(action_key);
    VEXQ_CHECK(action != nullptr);
    VEXQ_CHECK(item != nullptr);

    item->setText(without_mnemonics(action->text()));
    item->setIcon(action->icon().isNull() ? vexq_get_icon(VEXQ_EMPTY_ICON) : action->icon());
    item->setEnabled(action->isEnabled());
    set_item_hidden(*item, !action->isVisible());
    if (!action->statusTip().isEmpty()) {
        item->setToolTip(action->statusTip());
    }
    item->setForeground(
        palette().brush(action->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
}

void VEXQ_FLOW_NAVIGATOR::item_clicked(const QModelIndex& index) {
    const auto* m = qobject_cast<QStandardItemModel*>(model());
    VEXQ_CHECK(m != nullptr);
    const QStandardItem* item = m->itemFromIndex(index);
    VEXQ_CHECK(item != nullptr);
    if (!item->data(ACTION_KEY_ROLE).isValid()) {
        return;
    }
    const int action_key = item->data(ACTION_KEY_ROLE).toInt();
    VEXQ_CHECK(m_action_map.contains(action_key));
    const QPointer<QAction> action = m_action_map[action_key].action;
    if (action != nullptr && action->isEnabled()) {
        Q_EMIT action_triggered();
        if (action != nullptr) {
            action->trigger();
        }
    }
}
