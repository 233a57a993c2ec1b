// The error that the library's fallible operations return (see dcl_result.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "tov/dcl/dcl_export.h"

class MSG_POST;

// Tells failures apart without reading their text. A default identifier is unset and has all its bits set.
class DCL_ERROR_ID {
public:
    constexpr DCL_ERROR_ID() = default;
    constexpr explicit DCL_ERROR_ID(uint32_t message_id) : m_message_id(message_id), m_state(SET) {}

    constexpr uint32_t get_message_id() const { return m_message_id; }
    constexpr bool is_set() const { return m_state == SET; }

    constexpr bool operator==(const DCL_ERROR_ID&) const = default;

private:
    static constexpr uint32_t SET = 1;

    uint32_t m_message_id = UINT32_MAX;
    uint32_t m_state = UINT32_MAX;
};

namespace DCL::ERRC {

inline constexpr DCL_ERROR_ID INVALID_TRAIT_NAME{22359};

}  // namespace DCL::ERRC

// Owns a message that has not been posted: whoever receives the error shows it, posts it or drops it.
// An error is moved, never copied, and belongs to one thread at a time.
class DCL_EXPORT DCL_ERROR {
public:
    // Base of whatever else a caller wants to travel with an error.
    class ATTACHMENT {
    public:
        virtual ~ATTACHMENT() = default;
    };

    // Holds nothing, like an error that was moved from. It is an internal error to use such an object's accessors.
    DCL_ERROR();

    // An error message with this text and the message id 0.
    explicit DCL_ERROR(std::string_view text, std::optional<DCL_ERROR_ID> id = std::nullopt);

    // The identifier defaults to that of the message, which must not be null.
    explicit DCL_ERROR(std::unique_ptr<MSG_POST> msg, std::optional<DCL_ERROR_ID> id = std::nullopt);

    DCL_ERROR(DCL_ERROR&&) noexcept;
    DCL_ERROR& operator=(DCL_ERROR&&) noexcept;
    ~DCL_ERROR();

    DCL_ERROR_ID get_id() const;
    MSG_POST& get_message();
    const MSG_POST& get_message() const;

    // Both are null unless a caller has set them.
    const ATTACHMENT* get_attachment() const;
    const DCL_ERROR* get_cause() const;

    void set_attachment(std::unique_ptr<ATTACHMENT> attachment);
    void set_cause(DCL_ERROR cause);

private:
    struct RECORD;

    RECORD& record() const;

    std::unique_ptr<RECORD> m_record;
};
