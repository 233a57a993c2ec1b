#pragma once

#include <memory>
#include <utility>

#include "trelk/h/brenvox_error_sys.h"

namespace BRENVOX_EXCEPTION_DETAIL {
class BRENVOX_SHARED_TYPE PASS_THROUGH_CONSTRUCTOR {};
}  // namespace BRENVOX_EXCEPTION_DETAIL

// The exception of the framework's libraries; it carries an error code of any family.
// It is not a std::exception, so a handler for those does not swallow it.
class BRENVOX_SHARED_TYPE BRENVOX_EXCEPTION : public BRENVOX_EXCEPTION_DETAIL::PASS_THROUGH_CONSTRUCTOR {
public:
    // Takes over the code. An empty error is an internal error.
    template <class ERRC>
    explicit BRENVOX_EXCEPTION(BRENVOX_ERROR<ERRC>&& error) : m_error(error.release()) {
        BRENVOX_CHECK_TEXT(m_error, "error");
    }

    // throw BRENVOX_EXCEPTION(std::make_unique<LIB_FULL_ERRC>());
    template <class ERRC>
    explicit BRENVOX_EXCEPTION(std::unique_ptr<ERRC> code) : BRENVOX_EXCEPTION(BRENVOX_ERROR<ERRC>(std::move(code))) {}

    // A copy has its own clone of the code.
    BRENVOX_EXCEPTION(const BRENVOX_EXCEPTION& other) : BRENVOX_EXCEPTION(other.clone_error()) {}
    BRENVOX_EXCEPTION(BRENVOX_EXCEPTION&&) noexcept = default;
    BRENVOX_EXCEPTION& operator=(const BRENVOX_EXCEPTION& other) { return *this = BRENVOX_EXCEPTION(other); }
    BRENVOX_EXCEPTION& operator=(BRENVOX_EXCEPTION&&) noexcept = default;

    // The carried code; dynamic_cast tells its kind.
    [[nodiscard]] const BRENVOX_ERRC& error() const {
        BRENVOX_CHECK(m_error);
        return *m_error;
    }

    [[nodiscard]] BRENVOX_ERROR_MESSAGE message() const { return error().message(); }

private:
    std::unique_ptr<BRENVOX_ERRC> clone_error() const { return m_error ? m_error->clone() : nullptr; }

    std::unique_ptr<BRENVOX_ERRC> m_error;
};
