#include "testing/real_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>

namespace {

using namespace brenvox_testing;

// Qt reads the display when the application starts, so the server and its environment come first.
struct ON_SERVER {
    explicit ON_SERVER(const X_SERVER& server) {
        for (const auto& [name, value] : server.environment()) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
};

class RealInput : public testing::Test {
protected:
    X_SERVER m_x;
    ON_SERVER m_environment{m_x};
    int m_count = 1;
    char m_name[16] = "real_input_test";
    char* m_arguments[2] = {m_name, nullptr};
    QApplication m_application{m_count, m_arguments};
    REAL_INPUT m_input{m_x};
};

// Two fields, the second holding at most three letters: they part at the fourth letter typed, and however long the
// random sequence that shows it, the shortest that still does is four letters.
TEST_F(RealInput, FindsWhereTwoWidgetsPartAndShrinksTheSequence) {
    const auto pair_of_fields = [](int longest) {
        return [longest] {
            auto bounded = std::make_unique<QLineEdit>();
            bounded->setMaxLength(longest);
            return WIDGET_PAIR{std::move(bounded), std::make_unique<QLineEdit>()};
        };
    };
    INPUT_TRIAL trial{.make = pair_of_fields(3),
                      .alphabet = {{"a", type_text("a")},
                                   {"Home", press_keys({"Home"})},
                                   {"shift+End", press_keys({"shift+End"})},
                                   {"BackSpace", press_keys({"BackSpace"})}}};
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 1, 4, 12);
    ASSERT_TRUE(drift.has_value());
    EXPECT_EQ(drift->actions, (std::vector<std::string>{"a", "a", "a", "a"})) << to_string(*drift);
    EXPECT_EQ(drift->step, 3U);
    EXPECT_EQ(drift->ours.text, "aaa");
    EXPECT_EQ(drift->plain.text, "aaaa");

    // Alike, they never part; and an action that the alphabet lacks is refused.
    trial.make = pair_of_fields(32767);
    EXPECT_FALSE(m_input.find_drift(trial, 1, 2, 8).has_value());
    EXPECT_THROW(m_input.compare(trial, {"a", "Tab"}), std::invalid_argument);
}

}  // namespace
