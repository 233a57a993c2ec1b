#include "trelk/nuk/ktl/ktl_enum_base.h"

KTL_ENUM_BASE::~KTL_ENUM_BASE() = default;

KTL_ENUM_BASE& KTL_ENUM_BASE::operator=(int value) {
    m_value = value;
    return *this;
}

KTL_ENUM_BASE& KTL_ENUM_BASE::operator++() {
    ++m_value;
    return *this;
}

KTL_ENUM_BASE KTL_ENUM_BASE::operator++(int) {
    return {m_value++};
}
