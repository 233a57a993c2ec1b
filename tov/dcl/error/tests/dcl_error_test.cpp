#include <gmock/gmock.h>

#include "testing/internal_error.h"
#include "tov/dcl/error/dcl_errc.h"
#include "tov/dcl/error/dcl_result.h"
#include "trelk/nuk/msg/message/msg_id_registrar.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

std::unique_ptr<MSG_POST> message_with_id(unsigned int id) {
    auto message = std::make_unique<MSG_E>();
    message->set_id(id);
    return message;
}

TEST(Error, TakesItsIdentifierFromTheCallerOrAPreparedMessage) {
    const DCL_ERROR plain("100% of a/b");
    EXPECT_FALSE(plain.get_id().is_set());
    EXPECT_EQ(plain.get_message().get_msg_text(), "100% of a/b");
    EXPECT_EQ(plain.get_message().get_id(), 0u);
    EXPECT_EQ(DCL_ERROR("text", DCL_ERROR_ID(7)).get_id(), DCL_ERROR_ID(7));
    EXPECT_EQ(DCL_ERROR(message_with_id(22359)).get_id(), DCL::ERRC::INVALID_TRAIT_NAME);
    EXPECT_EQ(DCL_ERROR(message_with_id(22359), DCL_ERROR_ID(7)).get_id(), DCL_ERROR_ID(7));
    EXPECT_INTERNAL_ERROR(DCL_ERROR(std::unique_ptr<MSG_POST>{}), "dcl_error_sys");
}

TEST(Error, CarriesItsCauseAndAttachmentWhenMoved) {
    DCL_ERROR error("outer");
    EXPECT_FALSE(error.get_cause() || error.get_attachment());
    error.set_cause(DCL_ERROR("inner"));
    error.set_attachment(std::make_unique<DCL_ERROR::ATTACHMENT>());
    const DCL_RESULT<void> result = std::move(error);
    EXPECT_EQ(result.error().get_cause()->get_message().get_msg_text(), "inner");
    EXPECT_TRUE(result.error().get_attachment());
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is checked
    EXPECT_INTERNAL_ERROR(error.get_id(), "m_record");
}

TEST(Error, TheWrongSideOfAResultEndsTheProcess) {
    EXPECT_INTERNAL_ERROR((void)DCL_RESULT<int>(DCL_ERROR("text")).value(), "Bad outcome access (no value)");
    EXPECT_INTERNAL_ERROR((void)DCL_RESULT<int>(1).error(), "Bad outcome access (no error)");
}

TEST(Error, TheTestCodeKeepsItsMessageWhenMovedAndCloned) {
    DCL::ERRC::ERROR_FOR_UTST code("x");
    // NOLINTNEXTLINE(performance-move-const-arg): a move, which copies, is what is checked
    const auto clone = DCL::ERRC::ERROR_FOR_UTST(std::move(code)).clone();
    EXPECT_TRUE(dynamic_cast<DCL::ERRC::ERROR_FOR_UTST*>(clone.get()));
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from code is checked
    for (const BRENVOX_ERROR_MESSAGE& message : {code.message(), clone->message()}) {
        ASSERT_EQ(message.lines().size(), 1u);
        EXPECT_THAT(message.lines()[0],
                    testing::FieldsAre("'x' is an invalid trait name. Define the trait names with the syntax "
                                       "'category:group:name'. Valid categories are 'test'.",
                                       "EDCL_TRAIT_NAME_INVALID", 22359, 0));
    }
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(22359), MSG_TYPE_ERROR);
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(22378), MSG_TYPE_ERROR);
}

}  // namespace
