// The vocabulary of recoverable failures: a message, an error code that describes itself, and its owner.
//
// A library declares a family of codes and returns BRENVOX_ERROR over it:
//
//     class LIB_ERRC : public BRENVOX_MESSAGE_ERRC {
//         using BRENVOX_MESSAGE_ERRC::BRENVOX_MESSAGE_ERRC;
//     };
//     class LIB_FULL_ERRC : public BRENVOX_CLONEABLE_ERRC<LIB_FULL_ERRC, LIB_ERRC> {
//     public:
//         LIB_FULL_ERRC() : BRENVOX_CLONEABLE_ERRC(BRENVOX_ERROR_MESSAGE("The queue is full")) {}
//     };
//
//     BRENVOX_ERROR<LIB_ERRC> lib_push() { return std::make_unique<LIB_FULL_ERRC>(); }
//
// These are plain values: whoever receives one owns it, and none is shared between threads.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "trelk/h/brenvox_check_sys.h"

// A line of text with indented sub-messages below it. A message of one line allocates no list.
class BRENVOX_SHARED_TYPE BRENVOX_ERROR_MESSAGE {
public:
    static constexpr uint32_t NO_ID = 0xFFFFFFFF;

    struct LINE {
        std::string text;
        std::string help_id;  // empty when there is none
        uint32_t id = NO_ID;
        uint32_t level = 0;  // indentation; 0 for the first line only
    };

    explicit BRENVOX_ERROR_MESSAGE(std::string text, uint32_t id = NO_ID,
                                   std::vector<BRENVOX_ERROR_MESSAGE> sub_messages = {})
        : BRENVOX_ERROR_MESSAGE(std::move(text), std::string(), id, std::move(sub_messages)) {}

    BRENVOX_ERROR_MESSAGE(std::string text, std::string help_id, uint32_t id,
                          std::vector<BRENVOX_ERROR_MESSAGE> sub_messages = {}) {
        m_lines.push_back({std::move(text), std::move(help_id), id, 0});
        for (BRENVOX_ERROR_MESSAGE& sub_message : sub_messages) {
            for (LINE& line : sub_message.m_lines) {
                ++line.level;
                m_lines.push_back(std::move(line));
            }
        }
    }

    [[nodiscard]] std::span<const LINE> lines() const { return {m_lines.data(), m_lines.size()}; }

    // The lines with one tab for each level, separated but not ended by newlines.
    [[nodiscard]] std::string to_string() const {
        std::string text;
        for (const LINE& line : m_lines) {
            if (line.level > 0) {
                text += '\n';
            }
            text.append(line.level, '\t');
            text += line.text;
        }
        return text;
    }

private:
    boost::container::small_vector<LINE, 1> m_lines;
};

// Base of all error codes.
class BRENVOX_SHARED_TYPE BRENVOX_ERRC {
public:
    // A copy of the most derived object.
    [[nodiscard]] virtual std::unique_ptr<BRENVOX_ERRC> clone() const = 0;
    virtual ~BRENVOX_ERRC() = default;
    [[nodiscard]] virtual BRENVOX_ERROR_MESSAGE message() const = 0;
};

// Base of a family whose codes carry a finished message.
class BRENVOX_SHARED_TYPE BRENVOX_MESSAGE_ERRC : public BRENVOX_ERRC {
public:
    explicit BRENVOX_MESSAGE_ERRC(BRENVOX_ERROR_MESSAGE message) : m_message(std::move(message)) {}

    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const override { return m_message; }

private:
    BRENVOX_ERROR_MESSAGE m_message;
};

// Derives the concrete code SELF from BASE and gives it clone().
template <class SELF, class BASE>
class BRENVOX_SHARED_TYPE BRENVOX_CLONEABLE_ERRC : public BASE {
public:
    using BASE::BASE;

    [[nodiscard]] std::unique_ptr<BRENVOX_ERRC> clone() const override {
        return std::make_unique<SELF>(static_cast<const SELF&>(*this));
    }
};

// Owns one error code of the family ERRC, or none, which means success.
template <class ERRC>
class BRENVOX_SHARED_TYPE BRENVOX_ERROR {
public:
    BRENVOX_ERROR() = default;

    template <class CODE>
    requires std::is_convertible_v<CODE*, ERRC*> BRENVOX_ERROR(std::unique_ptr<CODE> error)
        : m_error(std::move(error)) {}

    // True when there is an error.
    explicit operator bool() const { return m_error != nullptr; }

    // The code, still owned by this object; null on success.
    [[nodiscard]] const ERRC* get() const { return m_error.get(); }

    // Hands the code over and leaves this object empty.
    [[nodiscard]] std::unique_ptr<ERRC> release() { return std::move(m_error); }

    // It is an internal error to ask an empty object.
    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const {
        BRENVOX_CHECK(m_error);
        return m_error->message();
    }

private:
    std::unique_ptr<ERRC> m_error;
};
