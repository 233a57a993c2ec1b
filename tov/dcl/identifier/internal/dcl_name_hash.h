#pragma once

#include <cstdint>
#include <string_view>

#include "tov/dcl/identifier/dcl_object_type.h"
#include "trelk/nuk/ktl/ktl_ops.h"

// The hash of an object type and a series of names. Bytes count as signed, so every platform gets the same number.
class DCL_NAME_HASH {
public:
    explicit DCL_NAME_HASH(DCL_OBJECT_TYPE type) : m_seed(static_cast<int8_t>(type)) {}

    void add(uint32_t hash) { m_seed ^= hash + GOLDEN_RATIO + (m_seed << 6) + (m_seed >> 2); }

    void add(std::string_view name) { add(ktl_hash_text(name)); }

    uint32_t value() const { return m_seed; }

private:
    static constexpr uint32_t GOLDEN_RATIO = 0x9E3779B9;

    uint32_t m_seed;
};
