#pragma once

#include <clocale>

// Puts the calling thread, and no other, into the "C" locale for as long as it lives.
class GEN_C_LOCALE_SCOPE {
public:
    GEN_C_LOCALE_SCOPE() : m_previous(uselocale(c_locale())) {}
    ~GEN_C_LOCALE_SCOPE() { uselocale(m_previous); }

    GEN_C_LOCALE_SCOPE(const GEN_C_LOCALE_SCOPE&) = delete;
    GEN_C_LOCALE_SCOPE& operator=(const GEN_C_LOCALE_SCOPE&) = delete;

private:
    static locale_t c_locale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    locale_t m_previous;
};
