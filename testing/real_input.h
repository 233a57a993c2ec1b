// Real input for Qt widgets on a private X server, and the same input sent to two widgets to compare them.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/x_server.h"

class QWidget;

namespace brenvox_testing {

// Finds a point in the widget's own coordinates, so that one step suits every widget it is sent to.
using POINT_IN = std::function<QPoint(QWidget&)>;

// The middle of the widget, or a fixed point of it.
POINT_IN middle();
POINT_IN at(QPoint point);

// One step of input. Make them with the functions below.
struct INPUT_STEP {
    enum class KIND { KEYS, TYPE, CLICK, DOUBLE_CLICK, DRAG, WHEEL };
    KIND kind;
    std::vector<std::string> keys{};  // for KEYS, and the keys held down during a click
    std::string text{};               // for TYPE
    POINT_IN point{};                 // for the pointer, and where a drag starts
    POINT_IN end{};                   // where a drag ends
    int count = 1;                    // wheel clicks, or the button of a click
};

INPUT_STEP press_keys(std::vector<std::string> names);  // xdotool's names: "shift+Down", "Return"
INPUT_STEP type_text(std::string text);
INPUT_STEP click_at(POINT_IN point, int button = 1);
INPUT_STEP click_holding(std::vector<std::string> held, POINT_IN point);  // {"shift"}, {"ctrl"}
INPUT_STEP double_click_at(POINT_IN point);
INPUT_STEP drag_from_to(POINT_IN from, POINT_IN to);
INPUT_STEP turn_wheel(POINT_IN point, int clicks);  // positive: away from the user

// What a user sees of a widget after input:
// - item views: the current item and the selected items, each as "r<row>c<column>" with the rows of its ancestors
//   before it ("r1/r0c0"), the selection sorted, and the current item's text;
// - line edits, combo boxes, text edits and spin boxes: the text and the cursor position;
// - buttons: "checked" or "unchecked" as text.
struct WIDGET_STATE {
    QString text;
    int cursor = -1;
    QString current;
    QStringList selection;

    friend bool operator==(const WIDGET_STATE&, const WIDGET_STATE&) = default;
};
WIDGET_STATE state_of(QWidget& widget);
void PrintTo(const WIDGET_STATE& state, std::ostream* stream);

// An input step with a name, so that a sequence reads as a list of names and can be kept as a test.
struct INPUT_ACTION {
    std::string name;
    INPUT_STEP step;
};
using INPUT_ALPHABET = std::vector<INPUT_ACTION>;

// Our widget and the plain Qt widget that it should answer as, each a window of its own.
struct WIDGET_PAIR {
    std::unique_ptr<QWidget> ours;
    std::unique_ptr<QWidget> plain;
};

// A comparison of two widgets under input: a fresh pair, set up alike, for each sequence; the actions to draw from;
// and what must be equal after every step.
//
//     const auto make = [] { return WIDGET_PAIR{std::make_unique<OUR_EDIT>(), std::make_unique<QLineEdit>()}; };
//     INPUT_TRIAL trial{.make = make,
//                       .alphabet = {{"a", type_text("a")}, {"shift+Home", press_keys({"shift+Home"})}}};
//     const std::optional<DRIFT> drift = input.find_drift(trial, 1, 10, 12);
//     EXPECT_FALSE(drift.has_value()) << to_string(*drift);  // then keep what it names: compare(trial, {...})
struct INPUT_TRIAL {
    std::function<WIDGET_PAIR()> make;
    INPUT_ALPHABET alphabet;
    std::function<WIDGET_STATE(QWidget&)> state = state_of;
};

// A sequence after which the two widgets differ.
struct DRIFT {
    std::vector<std::string> actions;  // by name
    std::size_t step = 0;              // the first step after which the states differ, counted from 0
    WIDGET_STATE ours;                 // after that step
    WIDGET_STATE plain;
};
std::string to_string(const DRIFT& drift);

// Sends input to widgets of this process's application, which must be connected to the server.
class REAL_INPUT {
public:
    explicit REAL_INPUT(const X_SERVER& server) : m_server(server) {}

    // Sends the steps to a widget, whose window is shown and activated first; the widget gets the focus when the
    // steps begin with keys. Returns once the application has handled all of the input.
    // After each step `after_step`, where given, is called with the step's number.
    void run(QWidget& widget, const std::vector<INPUT_STEP>& steps,
             const std::function<void(std::size_t)>& after_step = {}) const;

    // Runs the same steps on each widget in turn (each shown alone, the other hidden) and returns their states.
    // Set both up alike: same size, same model or contents, same current item.
    std::pair<WIDGET_STATE, WIDGET_STATE> side_by_side(QWidget& ours, QWidget& plain,
                                                       const std::vector<INPUT_STEP>& steps) const;

    // Sends the named actions to a fresh pair and compares the states after every step: nothing when they stay
    // equal. A name that the alphabet lacks throws.
    std::optional<DRIFT> compare(const INPUT_TRIAL& trial, const std::vector<std::string>& actions) const;

    // Tries random sequences of `length` actions, drawn with the seed, and returns the first that makes the pair
    // differ, shrunk to the shortest sequence that still does: each action that can go is left out.
    std::optional<DRIFT> find_drift(const INPUT_TRIAL& trial, unsigned int seed, int sequences, int length) const;

    // Lets the application read and handle all the input that the server has taken so far.
    static void settle();

private:
    void send(QWidget& widget, const INPUT_STEP& step) const;
    std::vector<WIDGET_STATE> states_along(QWidget& widget, const std::vector<INPUT_STEP>& steps,
                                           const INPUT_TRIAL& trial) const;
    std::optional<DRIFT> shrink(const INPUT_TRIAL& trial, DRIFT drift) const;

    const X_SERVER& m_server;
    // Where and when the last click was sent: a second click on the same spot within the double-click interval would
    // become a double click or not according to the machine's load, so it waits the interval out.
    mutable QPoint m_last_click{-1, -1};
    mutable QElapsedTimer m_since_last_click;
};

}  // namespace brenvox_testing
