#include "trelk/nuk/msg/message/msg_base.h"

#include <gmock/gmock.h>

#include "trelk/nuk/msg/message/msg_identifier.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"

namespace {

using testing::ElementsAre;

// Text, raw text, argument text and help id.
template <class... ARGUMENTS>
std::vector<std::string> filled(const char* format, ARGUMENTS... arguments) {
    MSG_BASE message;
    message.fill_args(format, arguments...);
    return {message.get_msg_text(), message.get_raw_text(), message.get_msg_arg_text(), message.get_help_id()};
}

TEST(FillArgs, SplitsTheFormatIntoFourTexts) {
    EXPECT_THAT(filled("No %1!s!/E_NO", "a.txt"), ElementsAre("No a.txt", "No %1!s!", "a.txt ", "E_NO"));
    EXPECT_THAT(filled("Done/"), ElementsAre("Done", "Done", "", ""));
    EXPECT_THAT(filled("I/O 100%%/ID"), ElementsAre("I/O 100%", "I/O 100%%", "", "ID"));
}

TEST(FillArgs, ListsArgumentsByNumberAndOnlyThoseWithAConversion) {
    EXPECT_THAT(filled("%2!s! %1!d! %2!s!/ID", 5, "b"), ElementsAre("b 5 b", "%2!s! %1!d! %2!s!", "5 b ", "ID"));
    EXPECT_THAT(filled("%1 %2!u!/ID", "a", 7U), ElementsAre("a 7", "%1 %2!u!", "7 ", "ID"));
    EXPECT_THAT(filled("%2!s!/ID", "a", "b"), ElementsAre("b", "%2!s!", "", "ID"));
}

// An escaped placeholder is text: it neither reads an argument nor enters the argument text.
TEST(FillArgs, APercentPairBeforeANumberIsText) {
    EXPECT_THAT(filled("Write %%1!s! where the file name goes/IPROBE_HELP"),
                ElementsAre("Write %1!s! where the file name goes", "Write %%1!s! where the file name goes", "",
                            "IPROBE_HELP"));
    EXPECT_THAT(filled("%%1!s! %1!s!/ID", "a"), ElementsAre("%1!s! a", "%%1!s! %1!s!", "a ", "ID"));
    EXPECT_THAT(filled("%%%1!s! %%%%2!d!/ID", "a"), ElementsAre("%a %%2!d!", "%%%1!s! %%%%2!d!", "a ", "ID"));
    EXPECT_THAT(filled("%%2!s! %1!d!/ID", 4), ElementsAre("%2!s! 4", "%%2!s! %1!d!", "4 ", "ID"));
}

TEST(FillArgs, ASecondFillReplacesTheTexts) {
    MSG_BASE message;
    message.fill_args("First %1!s!/A", "a");
    message.fill_args("Second %1!s!/B", "b");
    EXPECT_EQ(message.get_msg_text(), "Second b");
    EXPECT_EQ(message.get_msg_arg_text(), "b ");
    EXPECT_EQ(message.get_raw_text(), "Second %1!s!");
    EXPECT_EQ(message.get_help_id(), "B");
}

TEST(FillArgs, KeepsAPathWholeWhenTheFormatHasNoHelpId) {
    EXPECT_THAT(filled("Read %1!s!", "/x/y.v"), ElementsAre("Read /x/y.v", "Read %1!s!", "/x/y.v ", ""));
}

TEST(FillArgs, TakesALiteralZeroAsANumber) {
    MSG_BASE message;
    message.fill_args("%1!d! left/ID", 0);
    EXPECT_EQ(message.get_msg_text(), "0 left");
}

// The narrowed answer for each raw answer from 0 to 7, as digits.
template <class PROMPT>
std::string answers() {
    RECORDING_REPORT recording;
    PROMPT prompt;
    std::string digits = prompt.get_type_string() + std::string(" ");
    for (recording.answer = 0; recording.answer <= MSG_PROMPT::MSG_VALUE_NO; ++recording.answer) {
        digits += std::to_string(prompt.prompt(nullptr));
        EXPECT_EQ(prompt.prompt(), recording.answer);
    }
    return digits;
}

TEST(Prompt, AnswersOneOfItsButtons) {
    EXPECT_EQ(answers<MSG_CO>(), "CancelOK 21222222");
    EXPECT_EQ(answers<MSG_O>(), "OK 11111111");
    EXPECT_EQ(answers<MSG_RC>(), "RetryCancel 44244444");
    EXPECT_EQ(answers<MSG_OC>(), "OKCancel 11211111");
    EXPECT_EQ(answers<MSG_YNC>(), "YesNoCancel 66266667");
    EXPECT_EQ(answers<MSG_YN>(), "YesNo 66666667");
    EXPECT_EQ(answers<MSG_NYC>(), "NoYesCancel 77277767");
    EXPECT_EQ(answers<MSG_ARI>(), "AbortRetryCancel 33334533");
}

TEST(Prompt, WithADisabledIdIsNotShownAndKeepsTheButtonsOfItsClass) {
    RECORDING_REPORT recording;
    recording.report.disable_msg_id(9);
    MSG_ARI prompt;
    prompt.set_id(9);
    prompt.set_type(MSG_PROMPT_YES_NO);
    EXPECT_STREQ(prompt.get_type_string(), "YesNo");
    EXPECT_EQ(prompt.prompt(&recording.report), MSG_PROMPT::MSG_VALUE_ABORT);
    EXPECT_TRUE(recording.questions.empty());
}

TEST(Identifier, TreatsNullAsEmptyAndOrdersLikeStrcmp) {
    const MSG_IDENTIFIER none(static_cast<const char*>(nullptr));
    // NOLINTNEXTLINE(readability-container-size-empty): each way of asking is checked
    EXPECT_TRUE(none.empty() && none == "" && none == MSG_IDENTIFIER("") && none.size() == 0);
    EXPECT_TRUE(none < MSG_IDENTIFIER("a") && MSG_IDENTIFIER("a") < "b" && !(none < none));
    EXPECT_GT(MSG_IDENTIFIER("b").compare(std::string("a")), 0);
}

TEST(Identifier, ReusesItsStorageAndSurvivesItsOwnText) {
    MSG_IDENTIFIER identifier("abcd");
    const void* storage = identifier.c_str();
    identifier.set_string("wxyz");
    EXPECT_EQ(identifier.c_str(), storage);

    identifier.set_string(identifier.c_str() + 1);
    identifier = *&identifier;
    EXPECT_STREQ(identifier.c_str(), "xyz");

    identifier.set_string_with_size("ab\0cdef", 7);
    EXPECT_EQ(identifier.size(), 2U);
}

}  // namespace
