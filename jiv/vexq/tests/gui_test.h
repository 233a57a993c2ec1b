// Fixtures for tests of widgets. Each test has an application object of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "testing/home_directory.h"
#include "testing/real_input.h"
#include "testing/x_server.h"

// Lets GoogleTest show the text.
void PrintTo(const QString& text, std::ostream* stream);

namespace brenvox_testing {

enum class APPLICATION {
    PLAIN,      // a QApplication
    FRAMEWORK,  // a VEXQ_APP between init_instance and exit_instance
};

// On the offscreen platform, with a plain application unless a derived fixture asks for the other. What the test
// and its application save in the home directory, and what they copy, goes with them.
class GUI_TEST : public testing::Test {
protected:
    explicit GUI_TEST(APPLICATION kind = APPLICATION::PLAIN);
    ~GUI_TEST() override;

private:
    TIDY_HOME_DIRECTORY m_home;
    std::unique_ptr<QApplication> m_application;
};

class APP_TEST : public GUI_TEST {
protected:
    APP_TEST() : GUI_TEST(APPLICATION::FRAMEWORK) {}
};

// An X server that this process's next application connects to.
struct OWN_X_SERVER {
    OWN_X_SERVER();
    ~OWN_X_SERVER();  // puts the environment back, for the tests that follow in the same process
    X_SERVER m_x;
    std::map<std::string, QByteArray> m_saved_environment;
};

// On a private X server: m_x sends real input, which process_until then lets arrive; m_input sends sequences of it
// to widgets and compares ours with plain Qt's.
class X_GUI_TEST : protected OWN_X_SERVER, public GUI_TEST {
protected:
    explicit X_GUI_TEST(APPLICATION kind = APPLICATION::PLAIN) : GUI_TEST(kind) {}

    // Clicks the middle of a widget.
    void click(const QWidget& widget) const;

    REAL_INPUT m_input{m_x};
};

// Processes events until the condition holds; false when it still does not after half a minute.
[[nodiscard]] bool process_until(const std::function<bool()>& condition);

// Shows a window and waits until it is on the screen and active.
void show_and_activate(QWidget& window);

// While it lives, hands each modal window that opens to a function, which should close it.
//
//     MODAL_DRIVER driver([](QWidget& window) { static_cast<QDialog&>(window).accept(); });
//     EXPECT_EQ(dialog.exec(), QDialog::Accepted);
class MODAL_DRIVER {
public:
    explicit MODAL_DRIVER(std::function<void(QWidget&)> drive);

    // How often the function has been called.
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

}  // namespace brenvox_testing
