#include <QClipboard>
#include <QTest>
#include <string>
#include <vector>

#include "jiv/vexq/input/vexq_double_line_edit.h"
#include "jiv/vexq/input/vexq_hex_edit.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"

using namespace brenvox_testing;
using enum QValidator::State;

namespace {

using NumberEdits = GUI_TEST;

TEST_F(NumberEdits, TheDoubleValidatorJudgesEveryKeystroke) {
    struct {
        double bottom, top;
        QString text;
        QValidator::State state;
    } cases[] = {
        {0, 100, "", Intermediate},  {0, 100, "+", Intermediate},   {0, 100, "-", Invalid},
        {-9, -1, "-", Intermediate}, {-9, -1, "+", Invalid},        {-9, -1, "-9", Acceptable},
        {0, 100, "12.", Acceptable}, {0, 100, "12.34", Acceptable}, {0, 100, "12.345", Invalid},
        {0, 100, "150", Invalid},    {0, 100, "1e2", Acceptable},   {0, 100, "1e", Invalid},
        {5, 10, "1", Invalid},       {0, 100, "nan", Invalid},
    };
    int position = 0;
    for (auto& each : cases) {
        VEXQ_DOUBLE_VALIDATOR validator(each.bottom, each.top, 2);
        validator.setLocale(QLocale::c());
        EXPECT_EQ(validator.validate(each.text, position), each.state) << qPrintable(each.text);
    }

    VEXQ_DOUBLE_VALIDATOR german(0, 100, 1);
    german.setLocale(QLocale::German);
    for (QString text : {"1,5", "1,55"}) {
        EXPECT_EQ(german.validate(text, position), text == "1,5" ? Acceptable : Invalid);
    }
}

TEST_F(NumberEdits, LeavingAnUnfinishedNumberEmptiesTheField) {
    VEXQ_DOUBLE_LINE_EDIT edit;
    edit.setValidator(new VEXQ_DOUBLE_VALIDATOR(&edit));
    for (const auto& [typed, left] : {std::pair{"-", ""}, {"-3", "-3"}}) {
        QTest::keyClicks(&edit, typed);
        QFocusEvent loss(QEvent::FocusOut);
        QApplication::sendEvent(&edit, &loss);
        EXPECT_EQ(edit.text(), left);
    }
}

TEST_F(NumberEdits, TypedHexDigitsGetTheirPrefixAndLoseIt) {
    VEXQ_HEX_EDIT edit(4);
    QTest::keyClicks(&edit, "agb12c");
    EXPECT_EQ(edit.text(), "0xAB12");
    edit.setText("0X1");
    EXPECT_EQ(edit.get_hex_string(), "AB12");
    for (int digit = 0; digit < 4; ++digit) {
        QTest::keyClick(&edit, Qt::Key_Backspace);
    }
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.get_hex_uint(), 0U);
}

// Pasted digits get the prefix too, and the cursor goes after them, wherever they went in.
class NumberEditsOnScreen : public X_GUI_TEST {};

TEST_F(NumberEditsOnScreen, AfterAPasteTheCursorFollowsThePastedDigits) {
    struct CASE {
        const char* before;
        std::vector<std::string> keys;  // that place the cursor
        const char* pasted;
        const char* after;  // once 12 has been typed
    } cases[] = {
        {"", {}, "beef", "0xBEEF12"},
        {"0x34", {"End"}, "ab", "0x34AB12"},
        {"0x34", {"Home", "Right", "Right"}, "ab", "0xAB1234"},
        {"0x34", {"ctrl+a"}, "cafe", "0xCAFE12"},
    };
    VEXQ_HEX_EDIT edit(8);
    for (const CASE& each : cases) {
        edit.setText(each.before);
        QApplication::clipboard()->setText(each.pasted);
        std::vector<std::string> keys = each.keys;
        keys.push_back("ctrl+v");
        m_input.run(edit, {brenvox_testing::press_keys(keys), brenvox_testing::type_text("12")});
        EXPECT_EQ(edit.text(), each.after) << each.pasted;
    }
}

TEST_F(NumberEdits, TheHexSizeLimitsTheValue) {
    const struct {
        int size;
        unsigned value;
        const char* text;
        int read;
    } cases[] = {{4, 0x12345, "0x2345", 0x2345},
                 {8, 0xFFFFFFFF, "0xFFFFFFFF", -1},
                 {8, 0, "0x0", 0},
                 {12, 0xFF, "0xFF", 0},
                 {0, 0xFF, "", 0},
                 {-1, 0xFF, "", 0}};
    VEXQ_HEX_EDIT edit(1);
    for (const auto& each : cases) {
        edit.set_hex_size(each.size);
        edit.set_value(each.value);
        EXPECT_EQ(edit.text(), each.text);
        EXPECT_EQ(edit.get_hex_int(), each.read);
    }
}

TEST_F(NumberEdits, TextForcedPastTheHexValidatorIsAnInternalError) {
    VEXQ_HEX_EDIT edit;
    EXPECT_INTERNAL_ERROR(edit.QLineEdit::setText("zz"), "Invalid Hex Validation");
    edit.QLineEdit::setText("0xzz");
    EXPECT_INTERNAL_ERROR(edit.get_hex_string(), "valid");
}

}  // namespace
