#pragma once

#include <QStringList>
#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class QLineEdit;
class QToolButton;

// A field for node names: a line edit, and a "..." button that opens the name browser of the module prj_nestrel.
// The module is loaded only while its dialog is open; its absence is an internal error at that moment.
class VEXQ_EXPORT VEXQ_NAME_PICKER_WIDGET : public QWidget {
    Q_OBJECT

public:
    explicit VEXQ_NAME_PICKER_WIDGET(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit VEXQ_NAME_PICKER_WIDGET(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows the text, selected.
    void set_display_text(const QString& text);
    // What the user sees, and may have edited.
    QString get_display_text() const;
    // What the browser or set_display_text last put there.
    QString get_generated_display_text() const { return m_generated_display_text; }

    // Every name of the last pick, even when only one is allowed and shown.
    const QStringList& get_node_name_list() const { return m_node_names; }

    bool allow_multiple_node() const { return m_allow_multiple_node; }
    void set_allow_multiple_node(bool allow) { m_allow_multiple_node = allow; }

    QLineEdit* get_line_edit_widget() const { return m_line_edit; }
    QToolButton* get_browse_button_widget() const { return m_browse_button; }

protected:
    void setup_widget();

private Q_SLOTS:
    void browse_button_clicked();

private:
    QLineEdit* m_line_edit = nullptr;
    QToolButton* m_browse_button = nullptr;
    QStringList m_node_names;
    bool m_allow_multiple_node = false;
    QString m_generated_display_text;
};
