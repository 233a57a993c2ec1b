#pragma once

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The names of the values of a DCL_ENUM_IMPL whose value 0 stands for none. Names are matched exactly.
template <class ENUM>
class DCL_NAME_TABLE {
public:
    using VALUE = typename ENUM::VALUE;

    // The names are not copied.
    DCL_NAME_TABLE(std::initializer_list<std::pair<VALUE, const char*>> rows) : m_names(rows.begin(), rows.end()) {
        for (const auto& [value, name] : rows) {
            m_values.emplace(name, value);
        }
    }

    // Empty for a value outside the table.
    const char* name_of(ENUM value) const {
        const auto row = m_names.find(value);
        return row == m_names.end() ? "" : row->second;
    }

    std::optional<ENUM> value_of(std::string_view name) const {
        const auto row = m_values.find(name);
        return row == m_values.end() ? std::nullopt : std::optional<ENUM>(row->second);
    }

    std::vector<std::string> sorted_names() const {
        std::vector<std::string> names;
        for (const auto& [value, name] : m_names) {
            names.emplace_back(name);
        }
        std::ranges::sort(names);
        return names;
    }

    // What a user may write, for an error message: "a, b, and c".
    std::string list_valid_names() const {
        std::vector<std::string> names = sorted_names();
        std::erase(names, name_of(ENUM()));
        return boost::replace_last_copy(boost::join(names, ", "), ",", ", and");
    }

private:
    std::unordered_map<VALUE, const char*> m_names;
    std::unordered_map<std::string_view, VALUE> m_values;
};
