#include "jiv/vexq/app/vexq_logger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_msg_widget.h"
#include "jiv/vexq/tree/vexq_tree_model.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"

namespace {

// Where the items of a dashboard tree tell what they stand for.
constexpr int TASK_OR_TOOL_ROLE = Qt::UserRole + 1;
constexpr int TASK_OF_TOOL_ROLE = Qt::UserRole + 3;

// "Mon May  6 13:45:10 2024"
QString time_stamp() {
    const QDateTime now = QDateTime::currentDateTime();
    return QLocale::c().toString(now, "ddd MMM %1 hh:mm:ss yyyy").arg(now.date().day(), 2);
}

bool has_class_name(const QObject& object, const char* name) {
    return qstrcmp(object.metaObject()->className(), name) == 0;
}

QString window_location(const QWidget* widget) {
    return QString("Window title: '%1'").arg(widget != nullptr ? widget->window()->windowTitle() : QString());
}

// A text as buttons, group boxes and menus show it: "&" marks the letter after it as the mnemonic, and "&&" stands
// for "&". Every such text is logged so, Qt's own "&Yes" and "&No" too; texts that show "&" as it is (items, titles of
// windows and pages, object names) are logged as they are.
QString without_mnemonics(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            shown += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            shown += text[++i];
        }
    }
    return shown;
}

QString checked_word(bool checked) {
    return checked ? "checked" : "unchecked";
}

QString after_colon(const QString& text) {
    return text.mid(text.indexOf(':') + 1);
}

QMenu* first_menu_of(const QAction& action) {
    for (QWidget* widget : action.associatedWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            return menu;
        }
    }
    return nullptr;
}

template <class WIDGET, class SIGNAL_POINTER, class FUNCTION>
void connect_once(WIDGET* widget, SIGNAL_POINTER signal, const QObject* logger, FUNCTION function) {
    QObject::disconnect(widget, signal, logger, nullptr);
    QObject::connect(widget, signal, logger, std::move(function));
}

}  // namespace

VEXQ_LOGGER::VEXQ_LOGGER(QObject* parent) : QObject(parent) {}

VEXQ_LOGGER::~VEXQ_LOGGER() = default;

void VEXQ_LOGGER::add_action(const QAction* action) const {
    vexq_safe_connect(action, SIGNAL(triggered()), this, SLOT(log_action()));
}

void VEXQ_LOGGER::add_child(QObject* object, QString context) const {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        context = watch_widget(widget, context);
        for (QObject* child : widget->children()) {
            add_child(child, context);
        }
    }
}

// Connects one widget, and returns the context of those below it.
QString VEXQ_LOGGER::watch_widget(QWidget* widget, const QString& context) const {
    auto* self = const_cast<VEXQ_LOGGER*>(this);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect_once(button, &QPushButton::clicked, this, [=] { self->log_push_button(context); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect_once(combo, qOverload<int>(&QComboBox::activated), this,
                     [=](int index) { self->log_combo_box(index, context); });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        connect_once(box, &QCheckBox::stateChanged, this, [=](int state) { self->log_check_box(state, context); });
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        connect_once(radio, &QRadioButton::toggled, this, [=](bool on) { self->log_radio_button(on, context); });
    } else if (auto* page = qobject_cast<VEXQ_TREE_PAGE*>(widget)) {
        return page->get_ui_page_title();
    }
    return context;
}

void VEXQ_LOGGER::add_dorn_tree_view(const VEXQ_TREE_VIEW* view, const VEXQ_TREE_MODEL* model) const {
    auto* self = const_cast<VEXQ_LOGGER*>(this);
    connect(view, &VEXQ_TREE_VIEW::icon_clicked, this,
            [=](const QModelIndex& index) { self->log_dorn_tree_icon_clicked(index, model); });
}

void VEXQ_LOGGER::connect_to_log_signal(const QObject* receiver, const char* method, Qt::ConnectionType type) const {
    vexq_safe_connect(this, SIGNAL(log(const QString&)), receiver, method, type);
}

bool VEXQ_LOGGER::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildPolished && watched->isWidgetType() &&
        cfg_is_on(CFG_INI_GUI_ENABLE_LOGGING_USER_ACTION)) {
        // The child's siblings have events of their own.
        add_child(static_cast<QChildEvent*>(event)->child(), watch_widget(static_cast<QWidget*>(watched), {}));
    }
    return false;
}

void VEXQ_LOGGER::log_push_button(const QString& context) {
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        log_widget(button, context, QString("QPushButton '%1' pressed!").arg(without_mnemonics(button->text())));
    }
}

void VEXQ_LOGGER::log_combo_box(int index, const QString& context) {
    if (auto* combo = qobject_cast<QComboBox*>(sender())) {
        const QString name = combo->objectName().isEmpty() ? QString() : QString("'%1' ").arg(combo->objectName());
        log_widget(combo, context, name + QString("combo box changed to: '%1'").arg(combo->itemText(index)));
    }
}

void VEXQ_LOGGER::log_check_box(int state, const QString& context) {
    if (auto* box = qobject_cast<QCheckBox*>(sender())) {
        const QStringList words = {"unchecked", "partially checked", "checked"};
        log_widget(box, context,
                   QString("QCheckBox '%1' was %2")
                       .arg(without_mnemonics(box->text()), words.value(state, "[UNKNOWN BEHAVIOR]")));
    }
}

void VEXQ_LOGGER::log_radio_button(bool checked, const QString& context) {
    auto* radio = qobject_cast<QRadioButton*>(sender());
    if (radio == nullptr) {
        return;
    }
    QString group;
    if (const QWidget* parent = radio->parentWidget()) {
        const auto* box = qobject_cast<const QGroupBox*>(parent);
        group = QString("'%1': ").arg(box != nullptr ? without_mnemonics(box->title()) : parent->objectName());
    }
    log_widget(
        radio, context,
        group + QString("QRadioButton '%1' was %2").arg(without_mnemonics(radio->text()), checked_word(checked)));
}

void VEXQ_LOGGER::log_widget(QWidget* widget, const QString& context, const QString& what) {
    QString body = format_window_title_string(widget) + format_tree_page_title_string(context) + what;
    emit_log(body);
}

void VEXQ_LOGGER::log_action() {
    log_action(qobject_cast<QAction*>(sender()), "[Action triggered] ");
}

void VEXQ_LOGGER::log_action(const QAction* action, const QString& prefix) {
    if (action == nullptr) {
        return;
    }
    QString path;
    QMenu* top_menu = nullptr;
    for (QMenu* menu = first_menu_of(*action); menu != nullptr; menu = qobject_cast<QMenu*>(menu->parent())) {
        path.prepend(without_mnemonics(menu_title_or_class_name(menu)) + " > ");
        top_menu = menu;
    }
    QString location;
    if (top_menu != nullptr) {
        location = menu_location(top_menu);
    } else if (const auto* owner = qobject_cast<QWidget*>(action->parent())) {
        location = window_location(owner);
    }
    const QString outcome = action->isCheckable() ? checked_word(action->isChecked()) : "pressed";
    QString body =
        prefix + location + " | " + path + QString("'%1' was %2").arg(without_mnemonics(action->text()), outcome);
    emit_log(body);
}

QString VEXQ_LOGGER::menu_location(QMenu* top_menu) {
    return has_class_name(*top_menu, "DALVEK_MENU") ? QString("Message viewer, Tab: '%1'").arg(get_dalvek_tab(top_menu))
                                                    : window_location(top_menu->parentWidget());
}

void VEXQ_LOGGER::log_dorn_tree_icon_clicked(const QModelIndex& index, const VEXQ_TREE_MODEL* model) {
    const QStandardItem* item = model != nullptr ? model->itemFromIndex(index) : nullptr;
    if (item == nullptr) {
        return;
    }
    const QString subject = item->data(TASK_OR_TOOL_ROLE).toString();
    QString body = "[Taskwell] " + format_window_title_string(qobject_cast<QWidget*>(sender()));
    if (subject.contains("tool:")) {
        const QString tool = after_colon(subject).section(QRegularExpression("\\d"), 0, 0);
        const QString task = after_colon(item->data(TASK_OF_TOOL_ROLE).toString());
        body += QString("'%1' button for task '%2' clicked").arg(tool, task);
    } else {
        body += QString("Start button for task '%1' clicked").arg(subject);
    }
    emit_log(body);
}

void VEXQ_LOGGER::emit_log(QString& body) {
    body.prepend('[' + time_stamp() + "] ");
    qDebug("%s", qUtf8Printable(body));
    Q_EMIT log(body);
}

QString VEXQ_LOGGER::format_window_title_string(QWidget* widget) {
    return widget != nullptr ? window_location(widget) + " | " : QString();
}

QString VEXQ_LOGGER::format_tree_page_title_string(const QString& context) {
    return context.isEmpty() ? QString() : QString("'%1' page: ").arg(context);
}

QString VEXQ_LOGGER::menu_title_or_class_name(QMenu* menu) {
    if (menu == nullptr) {
        return {};
    }
    return menu->title().isEmpty() ? menu->metaObject()->className() : menu->title();
}

QString VEXQ_LOGGER::get_dalvek_tab(QObject* object) {
    QObject* ancestor = object != nullptr ? object->parent() : nullptr;
    while (ancestor != nullptr && !has_class_name(*ancestor, "DALVEK_WIDGET")) {
        ancestor = ancestor->parent();
    }
    const auto* viewer = qobject_cast<VEXQ_MSG_WIDGET*>(ancestor);
    return viewer != nullptr ? QStringList{"System", "Processing", "Max"}.value(viewer->get_current_tab()) : QString();
}
