#pragma once

#include <cstdint>
#include <string>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/identifier/dcl_string_id.h"

// Base of the forms of an identifier that know the structure of its name.
// Not thread-safe, not even for reading: get_hash fills a cache.
class DCL_EXPORT DCL_STRING_REP_INTERFACE {
public:
    DCL_STRING_REP_INTERFACE() = default;
    DCL_STRING_REP_INTERFACE(const DCL_STRING_REP_INTERFACE&) = default;
    DCL_STRING_REP_INTERFACE& operator=(const DCL_STRING_REP_INTERFACE&) = default;
    virtual ~DCL_STRING_REP_INTERFACE();

    virtual DCL_OBJECT_TYPE get_object_type() const = 0;
    virtual DCL_STRING_ID get_string_id() const = 0;
    virtual std::string get_full_name() const;

    // Both go by compare.
    virtual bool operator==(const DCL_STRING_REP_INTERFACE* other) const;
    virtual bool operator!=(const DCL_STRING_REP_INTERFACE* other) const;

    // -1, 0 or 1. `other` is not null, and of the same class unless its object type differs.
    virtual int compare(const DCL_STRING_REP_INTERFACE* other) const = 0;

    // Never 0. Computed once after each change.
    uint64_t get_hash() const;

protected:
    virtual uint64_t compute_hash() const = 0;
    void reset_hash() { m_hash = NOT_COMPUTED; }

private:
    static constexpr uint64_t NOT_COMPUTED = 0;

    mutable uint64_t m_hash = NOT_COMPUTED;
};
