#include "trelk/nuk/msg/message/msg_builtin.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <utility>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"

namespace {

// The limit that the path messages name.
constexpr int PORTABLE_PATH_LENGTH = 260;

using WORDS = std::span<const char* const>;

struct BUILTIN {
    const MSG_DEFINITION* definition;
    size_t argument_count;
    std::unique_ptr<MSG_POST> (*create_from_words)(const MSG_DEFINITION&, WORDS);
};

template <class T>
T read_word(const char* word) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(gen_atoi(word));
    } else {
        return word;
    }
}

template <class... ARGUMENTS>
std::unique_ptr<MSG_POST> create_from_words(const MSG_DEFINITION& definition, WORDS words) {
    const auto& creator = static_cast<const MSG_CREATOR<ARGUMENTS...>&>(definition);
    const auto create = [&]<size_t... INDEX>(std::index_sequence<INDEX...>) {
        return creator(read_word<ARGUMENTS>(words[INDEX])...);
    };
    return create(std::index_sequence_for<ARGUMENTS...>());
}

template <class... ARGUMENTS>
constexpr BUILTIN describe(const MSG_CREATOR<ARGUMENTS...>& creator) {
    return {&creator, sizeof...(ARGUMENTS), create_from_words<ARGUMENTS...>};
}

constexpr std::array BUILTINS = {
#define MSG_BUILTIN(name, ...) describe(msg_create_##name),
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.inc"
#undef MSG_BUILTIN
};

constexpr auto BUILTIN_IDS = [] {
    std::array<MSG_ID_ENTRY, BUILTINS.size()> ids{};
    std::ranges::transform(BUILTINS, ids.begin(), [](const BUILTIN& row) -> MSG_ID_ENTRY { return *row.definition; });
    return ids;
}();

const BUILTIN* find_builtin(std::string_view name, size_t argument_count) {
    const auto found = std::ranges::find_if(BUILTINS, [&](const BUILTIN& row) {
        return row.argument_count == argument_count && row.definition->name() == name;
    });
    return found != BUILTINS.end() ? &*found : nullptr;
}

const MSG_CREATOR<int, std::string>& path_too_long_creator(MSG_POST_TYPE type) {
    switch (type) {
        case MSG_TYPE_INFO:
        case MSG_TYPE_EXTRA_INFO:
            return msg_create_IMSG_FIO_PATH_TOO_LONG;
        case MSG_TYPE_WARNING:
        case MSG_TYPE_CRITICAL_WARNING:
            return msg_create_WMSG_FIO_PATH_TOO_LONG;
        default:
            return msg_create_EMSG_FIO_PATH_TOO_LONG;
    }
}

}  // namespace

std::span<const MSG_ID_ENTRY> msg_get_builtin_ids() {
    return BUILTIN_IDS;
}

std::unique_ptr<MSG_POST> msg_create_builtin_msg_by_handle(std::string_view name, WORDS words) {
    const BUILTIN* builtin = find_builtin(name, words.size());
    return builtin != nullptr ? builtin->create_from_words(*builtin->definition, words) : nullptr;
}

MSG_POST* msg_create_message_by_name(const char* name, int argument_count, ...) {
    const BUILTIN* builtin = name != nullptr ? find_builtin(name, static_cast<size_t>(argument_count)) : nullptr;
    if (builtin == nullptr) {
        return nullptr;
    }
    va_list args;
    va_start(args, argument_count);
    std::unique_ptr<MSG_POST> message = msg_vcreate_from_definition(*builtin->definition, args);
    va_end(args);
    return message.release();
}

void msg_display_path_too_long_message(const FIO_PATH& path, MSG_POST_TYPE type) {
    path_too_long_creator(type)(PORTABLE_PATH_LENGTH, path.fullpath())->post();
}

void msg_display_error_time_input_message(const std::string& value) {
    msg_create_EMSG_BIG_ERROR_TIME_INPUT(value)->post();
}
