#pragma once

// Makes a value class of an enumeration. ENUMERATORS is a struct that holds nothing but an enumeration named VALUE:
//
//     struct DCL_SIDE_BASE {
//         enum VALUE : int8_t { NONE, LEFT, RIGHT };
//     };
//     using DCL_SIDE = DCL_ENUM_IMPL<DCL_SIDE_BASE>;
//
//     DCL_SIDE side = DCL_SIDE::LEFT;
//
// It is as large as the enumeration, starts as 0, and can be compared and switched on.
template <class ENUMERATORS>
class DCL_ENUM_IMPL : public ENUMERATORS {
public:
    using VALUE = typename ENUMERATORS::VALUE;

    constexpr DCL_ENUM_IMPL() = default;
    constexpr DCL_ENUM_IMPL(VALUE value) : m_value(value) {}

    constexpr operator VALUE() const { return m_value; }

private:
    VALUE m_value{};
};
