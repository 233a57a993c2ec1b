#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "trelk/nuk/msg/forms/internal/msg_form_rules.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

using nlohmann::json;

constexpr char OBJECT_TYPE[] = "MSG_POST";

json to_object(const MSG_POST& message) {
    json sub_messages = json::array();
    for (const MSG_POST* sub_msg : msg_written_sub_messages(message)) {
        sub_messages.push_back(to_object(*sub_msg));
    }
    return {{"object_type", OBJECT_TYPE},
            {"type", message.get_type_string()},
            {"help_id", message.get_help_id()},
            {"args", message.get_msg_arg_text()},
            {"text", message.get_msg_text()},
            {"sub_messages", std::move(sub_messages)},
            {"severity", message.get_severity_level()},
            {"id", message.get_id()},
            {"raw", message.get_raw_text()},
            {"suppress", message.get_suppress()},
            {"suppress_type", static_cast<int>(message.get_suppress_type())},
            {"source", message.get_source()},
            {"flag", message.get_flag() ? 1 : 0},
            {"source_id", message.get_source_id()},
            {"timestamp", message.get_timestamp()},
            {"hierarchy_path", message.get_hierarchy_path()}};
}

std::string text_at(const json& object, const char* key) {
    return object.at(key).get<std::string>();
}

// A real is cut to a whole number, as older forms had it; one that the field cannot hold is a value of the wrong kind,
// rather than a conversion whose result the language leaves open.
template <class T>
T number_at(const json& object, const char* key) {
    const json& value = object.at(key);
    constexpr auto lowest = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr auto highest = static_cast<long double>(std::numeric_limits<T>::max());
    const bool fits = value.is_number_unsigned()  ? value.get<uint64_t>() <= static_cast<uint64_t>(highest)
                      : value.is_number_integer() ? value.get<int64_t>() >= lowest && value.get<int64_t>() <= highest
                      : value.is_number_float()
                          ? std::trunc(value.get<double>()) >= lowest && std::trunc(value.get<double>()) <= highest
                          : true;  // the library's own conversion refuses it
    if (!fits) {
        throw json::type_error::create(302, std::string("number out of range for \"") + key + '"', &value);
    }
    return value.get<T>();
}

std::optional<MSG_POST_TYPE> message_type_of(const json& object) {
    if (!object.contains("object_type") || text_at(object, "object_type") != OBJECT_TYPE || !object.contains("type")) {
        return std::nullopt;
    }
    return msg_stored_type_of(text_at(object, "type"));
}

void read_fields(const json& object, MSG_POST& message) {
    message.set_help_id(text_at(object, "help_id").c_str());
    message.set_msg_arg_text(text_at(object, "args").c_str());
    message.set_msg_text(text_at(object, "text").c_str());
    message.set_severity_level(number_at<int>(object, "severity"));
    message.set_id(number_at<unsigned int>(object, "id"));
    message.set_raw_text(text_at(object, "raw").c_str());
    message.set_suppress(object.at("suppress").get<bool>());
    message.set_suppress_type(msg_suppress_type_of(number_at<int>(object, "suppress_type")));
    message.set_source(text_at(object, "source"));
    message.set_flag(number_at<int>(object, "flag") == 1);
    message.set_source_id(number_at<int>(object, "source_id"));
    message.set_timestamp(number_at<int64_t>(object, "timestamp"));
    message.set_hierarchy_path(text_at(object, "hierarchy_path"));
}

std::unique_ptr<MSG_POST> read_tree(const json& object, MSG_NESTING_LIMIT& limit, size_t level) {
    const std::optional<MSG_POST_TYPE> type = limit.admits(level) ? message_type_of(object) : std::nullopt;
    if (!type) {
        return nullptr;
    }
    msg_debug("Found type");

    auto message = std::make_unique<MSG_POST>();
    message->set_type(*type);
    read_fields(object, *message);
    for (const json& element : object.at("sub_messages").get_ref<const json::array_t&>()) {
        if (std::unique_ptr<MSG_POST> sub_msg = read_tree(element, limit, level + 1)) {
            message->add_msg(sub_msg.release());
        }
    }
    return limit.is_exceeded() ? nullptr : std::move(message);
}

}  // namespace

void MSG_POST::to_json_string(std::string& out) const {
    constexpr int ONE_LINE = -1;
    out = to_object(*this).dump(ONE_LINE, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
}

MSG_POST* MSG_POST::from_json_string(const std::string& text) {
    MSG_NESTING_LIMIT limit;
    return read_tree(json::parse(text), limit, 1).release();
}
