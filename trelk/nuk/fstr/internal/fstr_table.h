#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "trelk/nuk/fstr/fstr_executable_auto.h"
#include "trelk/nuk/fstr/fstr_flow_auto.h"
#include "trelk/nuk/gen/text/gen_ascii.h"

// A row of either table. A name that the row lacks is empty.
struct FSTR_ROW {
    const char* app_name = "";
    const char* dbg_name = "";
    const char* exe_name = "";
    const char* rpt_name = "";
    const char* short_app_name = "";
    const char* alias_name = "";
    unsigned traits = 0;
};

// Generated with the tables; each checks its argument.
const FSTR_ROW& fstr_row(FSTR_EXECUTABLE_ENUM value);
const FSTR_ROW& fstr_row(FSTR_FLOW_ENUM value);
unsigned fstr_trait_bit(FSTR_EXECUTABLE_TRAIT_ENUM trait);
unsigned fstr_trait_bit(FSTR_FLOW_TRAIT_ENUM trait);

template <typename ENUM, typename TRAIT>
bool fstr_row_has_trait(ENUM value, TRAIT trait) {
    const FSTR_ROW& row = fstr_row(value);  // a bad value is reported before a bad trait
    return (row.traits & fstr_trait_bit(trait)) != 0;
}

// The values of one table, and the way from a name back to its value.
template <typename ENUM>
class FSTR_INDEX {
public:
    explicit FSTR_INDEX(int upper_bound) {
        for (int value = 1; value < upper_bound; ++value) {
            m_values.push_back(static_cast<ENUM>(value));
        }
        // The first row to claim a text keeps it.
        for (const auto column : {&FSTR_ROW::alias_name, &FSTR_ROW::app_name, &FSTR_ROW::dbg_name, &FSTR_ROW::exe_name,
                                  &FSTR_ROW::rpt_name, &FSTR_ROW::short_app_name}) {
            for (const ENUM value : m_values) {
                m_names.try_emplace(fstr_row(value).*column, value);
            }
        }
        m_names.erase("");
    }

    const std::list<ENUM>& values() const { return m_values; }

    ENUM find(const char* text) const {
        std::string name = text != nullptr ? text : "";
        auto found = m_names.find(name);
        if (found == m_names.end()) {
            gen_tolower(name);
            found = m_names.find(name);
        }
        if (found == m_names.end()) {
            gen_toupper(name);
            found = m_names.find(name);
        }
        return found != m_names.end() ? found->second : ENUM{};
    }

private:
    std::list<ENUM> m_values;
    std::unordered_map<std::string_view, ENUM> m_names;
};
