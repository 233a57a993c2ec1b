#pragma once

#include "trelk/nuk/ktl/ktl_export.h"

// A polymorphic holder of an enumerator. It compares with its like and with an int on either side of == and !=.
// Incrementing past the last enumerator is not checked.
class KTL_EXPORT KTL_ENUM_BASE {
public:
    KTL_ENUM_BASE() = default;
    KTL_ENUM_BASE(int value) : m_value(value) {}
    KTL_ENUM_BASE(const KTL_ENUM_BASE&) = default;
    virtual ~KTL_ENUM_BASE();

    KTL_ENUM_BASE& operator=(const KTL_ENUM_BASE&) = default;
    KTL_ENUM_BASE& operator=(int value);

    bool operator==(const KTL_ENUM_BASE& other) const { return m_value == other.m_value; }
    bool operator==(int value) const { return m_value == value; }

    KTL_ENUM_BASE& operator++();
    KTL_ENUM_BASE operator++(int);

    int get_int_value() const { return m_value; }

private:
    int m_value = 0;
};
