#pragma once

#include <QToolBar>
#include <string>

#include "jiv/vexq/vexq_export.h"

class VEXQ_MAIN_WINDOW;

// A tool bar whose icons are large or small as the user last chose, and which opens its help topic on F1.
class VEXQ_EXPORT VEXQ_TOOL_BAR : public QToolBar {
    Q_OBJECT

public:
    explicit VEXQ_TOOL_BAR(const QString& title, QWidget* parent = nullptr);
    explicit VEXQ_TOOL_BAR(QWidget* parent = nullptr);
    ~VEXQ_TOOL_BAR() override;

    // The stored choice; without one, large unless the screen is small. The INI switch "small_icons" overrules both.
    static bool get_large_icon_setting(QWidget* parent = nullptr);

    // Resizes the icons of this bar, or of all in a window, and stores the choice.
    void set_large_icons(bool large);
    static void set_large_icons(VEXQ_MAIN_WINDOW* window, bool large);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    virtual std::string get_help_topic_string();

private:
    void setup();
};
