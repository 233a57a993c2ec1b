// How a library declares its messages. In a header, one line for each:
//
//     MSG_DECLARE(ELIB_TOO_LARGE, 130001, "%1!s! exceeds %2!d! bytes", std::string, int);
//     MSG_DECLARE(ILIB_DONE, 130002, "Done");
//
// In one source file, all the ids; one that has no text is given with its type:
//
//     const MSG_ID_REGISTRAR registrar{msg_create_ELIB_TOO_LARGE, msg_create_ILIB_DONE, {130003, MSG_TYPE_WARNING}};
//
// And wherever it happens:
//
//     msg_create_ELIB_TOO_LARGE(path, limit)->post();
//
// The name is the help id, and its first letter (E, W or I) is the type. The argument types, in placeholder order, are
// std::string for "s", int for "d" and unsigned for "u"; a declaration that disagrees with its text does not compile.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "trelk/nuk/msg/message/msg_id_registrar.h"
#include "trelk/nuk/msg/message/msg_post.h"

#define MSG_DECLARE(name, id, text, ...) inline constexpr MSG_CREATOR<__VA_ARGS__> msg_create_##name(id, text "/" #name)

struct MSG_DEFINITION : MSG_ID_ENTRY {
    const char* format;  // the text, "/" and the name

    constexpr std::string_view name() const {
        const std::string_view whole = format;
        return whole.substr(whole.rfind('/') + 1);
    }
};

// A new message of the definition's type, filled and given its id; never null. A warning or info whose id is suppressed
// everywhere comes back as a null message (msg_null.h). The arguments are those of MSG_BASE::fill_args.
MSG_EXPORT std::unique_ptr<MSG_POST> msg_create_from_definition(const MSG_DEFINITION* definition, ...);
MSG_EXPORT std::unique_ptr<MSG_POST> msg_vcreate_from_definition(const MSG_DEFINITION& definition, va_list args);

// Called like a function, from any thread, it builds its message and posts nothing.
template <class... ARGUMENTS>
class MSG_CREATOR : public MSG_DEFINITION {
public:
    consteval MSG_CREATOR(unsigned int message_id, const char* message_format)
        : MSG_DEFINITION{{message_id, MSG_TYPE_INVALID}, message_format} {
        type = type_of(name().front());
        char number = '0';
        if (!(has_placeholder(++number, conversion_of<ARGUMENTS>()) && ...) || has_placeholder(++number, {})) {
            throw std::logic_error("the argument types do not match the placeholders");
        }
    }

    [[nodiscard]] std::unique_ptr<MSG_POST> operator()(const ARGUMENTS&... arguments) const {
        return msg_create_from_definition(this, as_c_argument(arguments)...);
    }

private:
    static consteval MSG_POST_TYPE type_of(char letter) {
        switch (letter) {
            case 'E':
                return MSG_TYPE_ERROR;
            case 'W':
                return MSG_TYPE_WARNING;
            case 'I':
                return MSG_TYPE_INFO;
            default:
                throw std::logic_error("a message name begins with E, W or I");
        }
    }

    template <class T>
    static consteval std::string_view conversion_of() {
        static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, unsigned>);
        return std::is_same_v<T, std::string> ? "s!" : std::is_signed_v<T> ? "d!" : "u!";
    }

    constexpr bool has_placeholder(char number, std::string_view conversion) const {
        const std::string_view whole = format;
        const char key[] = {'%', number, '!'};
        const size_t start = whole.find(key, 0, sizeof key);
        return start != std::string_view::npos && whole.substr(start + sizeof key).starts_with(conversion);
    }

    static const char* as_c_argument(const std::string& text) { return text.c_str(); }
    static auto as_c_argument(std::integral auto number) { return number; }
};
