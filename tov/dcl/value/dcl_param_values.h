#pragma once

#include <boost/optional/optional.hpp>
#include <boost/range/iterator_range_core.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/value/dcl_value_sys.h"

// Named arguments: one value for each name, kept in byte order of the names. Any text is a name.
// A list that was moved from is empty. Several threads may read one list at once.
class DCL_EXPORT DCL_PARAM_VALUES {
public:
    using MAP = std::map<std::string, DCL_VALUE>;
    using iterator = MAP::iterator;
    using const_iterator = MAP::const_iterator;

    DCL_PARAM_VALUES() = default;
    DCL_PARAM_VALUES(const DCL_PARAM_VALUES&) = default;
    DCL_PARAM_VALUES(DCL_PARAM_VALUES&& other) noexcept;
    DCL_PARAM_VALUES& operator=(const DCL_PARAM_VALUES&) = default;
    DCL_PARAM_VALUES& operator=(DCL_PARAM_VALUES&& other) noexcept;

    // These replace the value of a name that is already there.
    void set(const std::string& name, DCL_VALUE value);
    void set(const std::pair<std::string, DCL_VALUE>& param);
    void add(const DCL_PARAM_VALUES& other);

    boost::optional<DCL_VALUE> find(const std::string& name) const;
    bool has_param(const std::string& name) const { return m_params.contains(name); }

    uint64_t size() const { return m_params.size(); }
    bool empty() const { return m_params.empty(); }
    void clear() { m_params.clear(); }

    iterator begin() { return m_params.begin(); }
    iterator end() { return m_params.end(); }
    const_iterator begin() const { return m_params.begin(); }
    const_iterator end() const { return m_params.end(); }
    boost::iterator_range<iterator> iter_params() { return m_params; }
    boost::iterator_range<const_iterator> iter_params() const { return m_params; }

private:
    MAP m_params;
};
