#pragma once

#include <QModelIndex>
#include <QObject>

#include "jiv/vexq/vexq_export.h"

class QAction;
class QMenu;
class VEXQ_TREE_MODEL;
class VEXQ_TREE_VIEW;

// Turns what the user does into time-stamped lines, which it emits and writes as Qt debug messages:
//
//     [Mon May  6 13:45:10 2024] Window title: 'Options' | QPushButton 'OK' pressed!
//
// As the application's event filter it finds push buttons, combo boxes, check boxes and radio buttons by itself, unless
// the INI switch "gui_enable_logging_user_action" is off. Actions and trees must be added. GUI thread only.
class VEXQ_EXPORT VEXQ_LOGGER : public QObject {
    Q_OBJECT

public:
    explicit VEXQ_LOGGER(QObject* parent = nullptr);
    ~VEXQ_LOGGER() override;

    void add_action(const QAction* action) const;

    // Watches a widget and all below it, each once however often it is added. The context is the name of the page on
    // which they stand; a VEXQ_TREE_PAGE replaces it with its title.
    void add_child(QObject* object, QString context) const;

    // Watches the clickable icons of a dashboard tree. The model must live as long as the view.
    void add_dorn_tree_view(const VEXQ_TREE_VIEW* view, const VEXQ_TREE_MODEL* model) const;

    void connect_to_log_signal(const QObject* receiver, const char* method,
                               Qt::ConnectionType type = Qt::AutoConnection) const;

Q_SIGNALS:
    void log(const QString& line);

public Q_SLOTS:
    // Each describes its sender, and does nothing for a sender of another class.
    void log_action();
    void log_dorn_tree_icon_clicked(const QModelIndex& index, const VEXQ_TREE_MODEL* model);
    void log_push_button(const QString& context);
    void log_combo_box(int index, const QString& context);
    void log_check_box(int state, const QString& context);
    void log_radio_button(bool checked, const QString& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Puts the time stamp in front of the body and sends the line out.
    void emit_log(QString& body);
    void log_action(const QAction* action, const QString& prefix);

    static QString format_window_title_string(QWidget* widget);
    static QString format_tree_page_title_string(const QString& context);
    static QString menu_title_or_class_name(QMenu* menu);

    // The name of the current tab of the message viewer that holds the object; empty outside one.
    static QString get_dalvek_tab(QObject* object);

private:
    QString watch_widget(QWidget* widget, const QString& context) const;
    void log_widget(QWidget* widget, const QString& context, const QString& what);
    static QString menu_location(QMenu* top_menu);
};
