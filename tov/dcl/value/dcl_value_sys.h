// The one value type of properties, filter operands, settings and parameters.
#pragma once

#include <boost/variant/get.hpp>
#include <boost/variant/static_visitor.hpp>
#include <boost/variant/variant.hpp>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/dcl_export.h"
#include "tov/dcl/value/dcl_byte_array.h"
#include "tov/dcl/value/dcl_type.h"

// Acts on a value by its kind; see DCL_VALUE::apply_visitor. Each operation receives a copy of its own.
class DCL_EXPORT DCL_VALUE_VISITOR : public boost::static_visitor<void> {
public:
    DCL_VALUE_VISITOR() = default;
    DCL_VALUE_VISITOR(const DCL_VALUE_VISITOR&) = default;
    DCL_VALUE_VISITOR& operator=(const DCL_VALUE_VISITOR&) = default;
    virtual ~DCL_VALUE_VISITOR();

    virtual void operator()(DCL_BYTE_ARRAY value) = 0;
    virtual void operator()(double value) = 0;
    virtual void operator()(float value) = 0;
    virtual void operator()(std::string value) = 0;
    virtual void operator()(uint64_t value) = 0;
    virtual void operator()(int64_t value) = 0;
    virtual void operator()(uint32_t value) = 0;
    virtual void operator()(int32_t value) = 0;
    virtual void operator()(bool value) = 0;
};

// Holds one value of one of nine kinds. The kind follows from the C++ type, and nothing is ever converted:
//
//     DCL_VALUE value = 5;          // INT
//     value = std::string("five");  // STRING
//     value.get_value<int>();       // an internal error
//
// Copies share nothing. Several threads may read one value at once.
class DCL_EXPORT DCL_VALUE {
public:
    // BOOL false.
    DCL_VALUE() = default;

    template <DCL_TYPE::HAS_KIND T>
    DCL_VALUE(T value) : m_value(static_cast<DCL_TYPE::HELD<T>>(std::move(value))) {}

    // A character pointer is not a text here: make a std::string of it.
    explicit DCL_VALUE(const char*) = delete;

    template <DCL_TYPE::HAS_KIND T>
    DCL_VALUE& operator=(T value) {
        m_value = static_cast<DCL_TYPE::HELD<T>>(std::move(value));
        return *this;
    }

    static const std::set<DCL_TYPE_ENUM>& get_all_types();

    DCL_TYPE_ENUM type() const { return static_cast<DCL_TYPE_ENUM>(m_value.which()); }

    // "bool", "int32", "uint32", "int64", "uint64", "string", "float", "double" or "byte_array".
    std::string type_string() const;

    // What a fresh stream in the classic locale would show: 1 or 0 for a truth value, six digits of a real.
    std::string to_string() const;

    // It is an internal error to ask for another kind than the one held.
    template <DCL_TYPE::HAS_KIND T>
    T get_value() const {
        const auto* held = get_if<T>();
        DCL_CHECK_TEXT(held, describe_mismatch(DCL_TYPE::KIND<T>::type_enum).c_str());
        return *held;
    }

    // The held value, not copied; null when it is of another kind.
    template <DCL_TYPE::HAS_KIND T>
    const DCL_TYPE::HELD<T>* get_if() const {
        return boost::get<DCL_TYPE::HELD<T>>(&m_value);
    }

    void apply_visitor(DCL_VALUE_VISITOR& visitor) const;

    // Values of different kinds are unequal, even when they are the same number.
    bool operator==(const DCL_VALUE& other) const;

    // Unlike to_string, this obeys the stream's format.
    friend DCL_EXPORT std::ostream& operator<<(std::ostream& stream, const DCL_VALUE& value);

private:
    std::string describe_mismatch(DCL_TYPE_ENUM expected) const;

    // In the order of DCL_TYPE_ENUM.
    boost::variant<bool, int32_t, uint32_t, int64_t, uint64_t, std::string, float, double, DCL_BYTE_ARRAY> m_value;
};
