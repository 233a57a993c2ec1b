// A check box, a label and a radio button with a help icon beside them, whose tool tip is the help text.
// The signals of the wrapped widget are reached through its getter.
#pragma once

#include <QLabel>
#include <string>

#include "jiv/vexq/vexq_export.h"

class QCheckBox;
class QHBoxLayout;
class QRadioButton;

// The icon itself. It starts hidden when the INI switch gui_uses_help_icon is off.
class VEXQ_EXPORT VEXQ_HELP_LABEL : public QLabel {
public:
    explicit VEXQ_HELP_LABEL(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_HELP_LABEL() override;
};

// A derived class creates the wrapped widget, returns it from get_help_widget, and calls setup.
class VEXQ_EXPORT VEXQ_WIDGET_WITH_HELP : public QWidget {
public:
    explicit VEXQ_WIDGET_WITH_HELP(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_WIDGET_WITH_HELP() override;

    // The help text is HTML in UTF-8. Line ends become "<br>", and are read back as that.
    void set_help_tooltip(const std::string& text);
    std::string get_help_tooltip() const;

    // The tool tip of the wrapped widget.
    void set_tooltip(const QString& text);

    // These override the INI switch for this widget.
    void show_help_icon() const;
    void hide_help_icon() const;
    void set_help_icon_visible(bool visible);

    void set_contents_margins(int left, int top, int right, int bottom);

protected:
    // An internal error unless overridden.
    virtual QWidget* get_help_widget() const;
    virtual void setup();

private:
    QHBoxLayout* m_layout = nullptr;
    VEXQ_HELP_LABEL* m_help_label = nullptr;
};

class VEXQ_EXPORT VEXQ_CHECKBOX_WITH_HELP : public VEXQ_WIDGET_WITH_HELP {
public:
    explicit VEXQ_CHECKBOX_WITH_HELP(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_CHECKBOX_WITH_HELP() override;

    QCheckBox* get_checkbox() const;
    Qt::CheckState get_check_state() const;
    void set_check_state(Qt::CheckState state);
    bool is_checked() const;
    void set_checked(bool checked);
    QString text() const;
    void set_text(const QString& text);

protected:
    QWidget* get_help_widget() const override;

private:
    QCheckBox* m_checkbox;
};

class VEXQ_EXPORT VEXQ_LABEL_WITH_HELP : public VEXQ_WIDGET_WITH_HELP {
public:
    explicit VEXQ_LABEL_WITH_HELP(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit VEXQ_LABEL_WITH_HELP(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_LABEL_WITH_HELP() override;

    QLabel* get_label() const;
    QString text() const;
    void set_text(const QString& text);
    void set_text_format(Qt::TextFormat format);
    QWidget* buddy() const;
    void set_buddy(QWidget* buddy);

protected:
    QWidget* get_help_widget() const override;

private:
    QLabel* m_label;
};

class VEXQ_EXPORT VEXQ_RADIOBUTTON_WITH_HELP : public VEXQ_WIDGET_WITH_HELP {
public:
    explicit VEXQ_RADIOBUTTON_WITH_HELP(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_RADIOBUTTON_WITH_HELP() override;

    QRadioButton* get_radiobutton() const;
    bool is_checked() const;
    void set_checked(bool checked);
    QString text() const;
    void set_text(const QString& text);

protected:
    QWidget* get_help_widget() const override;

private:
    QRadioButton* m_radiobutton;
};
