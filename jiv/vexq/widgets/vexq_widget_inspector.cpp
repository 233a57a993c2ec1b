#include "jiv/vexq/widgets/vexq_widget_inspector.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "jiv/vexq/widgets/internal/vexq_widget_inspector_dialog.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

constexpr QSize INITIAL_SIZE(900, 900);

struct LOOK {
    VEXQ_ICON_ENUM icon;
    VEXQ_COLOR_RESOURCE color;
};

LOOK look_of(const QObject* object) {
    if (qobject_cast<const QMenu*>(object)) {
        return {VEXQ_MENU_ICON, VEXQ_ORVEK_BLUE_COLOR};
    }
    if (object->isWidgetType()) {
        return {VEXQ_DIALOG_BOX_ICON, VEXQ_ORVEK_BLUE_COLOR};
    }
    if (qobject_cast<const QAction*>(object)) {
        return {VEXQ_EXCLAMATION_POINT_ICON, VEXQ_ORVEK_RED_COLOR};
    }
    if (qobject_cast<const QAbstractItemModel*>(object)) {
        return {VEXQ_DESIGN_UNITS_ZDV_ICON, VEXQ_ORVEK_GREEN_COLOR};
    }
    return {VEXQ_SMALL_DOT_ICON, VEXQ_ORVEK_DARK_BLUE_COLOR};
}

// Returns the row's first item.
QStandardItem* append_row(const QObject* object, const QString& text, QStandardItem* parent) {
    const LOOK look = look_of(object);
    auto* item = new QStandardItem(vexq_get_icon(look.icon), object->metaObject()->className());
    item->setForeground(VEXQ_COLOR(look.color).get_color());
    if (qobject_cast<const QMainWindow*>(object)) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    const QString address = QString("0x%1").arg(reinterpret_cast<quintptr>(object), 0, 16);
    parent->appendRow(
        {item, new QStandardItem(object->objectName()), new QStandardItem(text), new QStandardItem(address)});
    return item;
}

void append_object(const QObject* object, QStandardItem* parent) {
    VEXQ_CHECK(object != nullptr);
    const auto* widget = qobject_cast<const QWidget*>(object);
    QStandardItem* item = append_row(object, widget != nullptr ? widget->windowTitle() : QString(), parent);
    if (widget != nullptr) {
        for (const QAction* action : widget->actions()) {
            append_row(action, action->text(), item);
        }
    }
    for (const QObject* child : object->children()) {
        append_object(child, item);
    }
}

void dump_children(const QStandardItem* parent, int depth, QFile& file) {
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < parent->columnCount(); ++column) {
            values << parent->child(row, column)->text();
        }
        file.write(QByteArray(depth, '\t') + values.join(',').toLocal8Bit() + '\n');
        dump_children(parent->child(row), depth + 1, file);
    }
}

}  // namespace

VEXQ_WIDGET_INSPECTOR::VEXQ_WIDGET_INSPECTOR(QWidget* parent)
    : VEXQ_DIALOG(parent), m_widget_tree(new VEXQ_TREE_VIEW(this)) {
    setObjectName("VEXQ_WIDGET_INSPECTOR");
    setWindowTitle(tr("Object Inspector"));
    setWindowIcon(vexq_get_icon(VEXQ_RULED_TREE_ICON));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(INITIAL_SIZE);

    m_widget_tree->setObjectName("m_widget_tree");
    m_widget_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_widget_tree->setAlternatingRowColors(true);
    m_widget_tree->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_widget_tree->setModel(&m_model);
    vexq_safe_connect(m_widget_tree, SIGNAL(expanded(QModelIndex)), this, SLOT(resize_all_columns_to_fit()));

    auto* column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout");
    column->addWidget(m_widget_tree);
    QMetaObject::connectSlotsByName(this);
}

VEXQ_WIDGET_INSPECTOR::~VEXQ_WIDGET_INSPECTOR() = default;

void VEXQ_WIDGET_INSPECTOR::refresh() {
    fill_model();
    write_dump();
    resize_all_columns_to_fit();
}

void VEXQ_WIDGET_INSPECTOR::fill_model() {
    const VEXQ_WAIT_CURSOR wait_cursor;
    m_model.clear();
    m_model.setHorizontalHeaderLabels({"Class name", "Object name", "Text", "Address"});
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        append_object(window, m_model.invisibleRootItem());
    }
    m_model.sort(0);  // every level
}

void VEXQ_WIDGET_INSPECTOR::write_dump() const {
    if (!cfg_is_on("qt_widget_inspector_dump")) {
        return;
    }
    QFile file(
        QString("%1/inspector_dump_%2").arg(QDir::currentPath(), QString::number(QDateTime::currentMSecsSinceEpoch())));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        dump_children(m_model.invisibleRootItem(), 0, file);
    }
}

void VEXQ_WIDGET_INSPECTOR::resize_all_columns_to_fit() {
    for (int column = 0; column < m_widget_tree->header()->count(); ++column) {
        m_widget_tree->resizeColumnToContents(column);
    }
}

void vexq_show_widget_inspector() {
    static QPointer<VEXQ_WIDGET_INSPECTOR> inspector;
    if (!inspector) {
        VEXQ_APP* app = vexq_get_app();
        inspector = new VEXQ_WIDGET_INSPECTOR(app != nullptr ? app->get_main_window() : nullptr);
    }
    inspector->refresh();
    inspector->show();
    inspector->raise();
}
