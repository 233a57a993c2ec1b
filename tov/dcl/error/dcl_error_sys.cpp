#include "tov/dcl/error/dcl_error_sys.h"

#include <string>
#include <utility>

#include "tov/dcl/dcl_check.h"
#include "trelk/nuk/msg/message/msg_post.h"

struct DCL_ERROR::RECORD {
    DCL_ERROR_ID id;
    std::unique_ptr<MSG_POST> message;
    std::unique_ptr<ATTACHMENT> attachment;
    DCL_ERROR cause;
};

DCL_ERROR::DCL_ERROR() = default;

DCL_ERROR::DCL_ERROR(std::string_view text, std::optional<DCL_ERROR_ID> id)
    : DCL_ERROR(std::make_unique<MSG_E>(), id.value_or(DCL_ERROR_ID())) {
    get_message().set_msg_text(std::string(text).c_str());
    get_message().set_id(0);
}

DCL_ERROR::DCL_ERROR(std::unique_ptr<MSG_POST> msg, std::optional<DCL_ERROR_ID> id)
    : m_record(std::make_unique<RECORD>()) {
    DCL_CHECK(msg);
    m_record->id = id.value_or(DCL_ERROR_ID(msg->get_id()));
    m_record->message = std::move(msg);
}

DCL_ERROR::DCL_ERROR(DCL_ERROR&&) noexcept = default;

DCL_ERROR& DCL_ERROR::operator=(DCL_ERROR&&) noexcept = default;

DCL_ERROR::~DCL_ERROR() = default;

DCL_ERROR_ID DCL_ERROR::get_id() const {
    return record().id;
}

MSG_POST& DCL_ERROR::get_message() {
    return *record().message;
}

const MSG_POST& DCL_ERROR::get_message() const {
    return *record().message;
}

const DCL_ERROR::ATTACHMENT* DCL_ERROR::get_attachment() const {
    return record().attachment.get();
}

const DCL_ERROR* DCL_ERROR::get_cause() const {
    const DCL_ERROR& cause = record().cause;
    return cause.m_record ? &cause : nullptr;
}

void DCL_ERROR::set_attachment(std::unique_ptr<ATTACHMENT> attachment) {
    record().attachment = std::move(attachment);
}

void DCL_ERROR::set_cause(DCL_ERROR cause) {
    record().cause = std::move(cause);
}

DCL_ERROR::RECORD& DCL_ERROR::record() const {
    DCL_CHECK(m_record);
    return *m_record;
}
