// Named, typed properties of object sets.
#pragma once

#include <algorithm>
#include <boost/optional/optional.hpp>
#include <boost/range/adaptor/filtered.hpp>
#include <boost/range/adaptor/transformed.hpp>
#include <boost/range/any_range.hpp>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/dcl_export.h"
#include "tov/dcl/identifier/dcl_string_id.h"
#include "tov/dcl/value/dcl_value_sys.h"

// The name of a property: case-sensitive segments, written with ":" between them.
// An empty segment, or one that contains ":", is an internal error.
class DCL_EXPORT DCL_PROP_NAME {
public:
    // Splits the text and drops empty pieces, so "a:b" and ":a::b:" are the same name.
    DCL_PROP_NAME(const char* text);
    DCL_PROP_NAME(const std::string& text) : DCL_PROP_NAME(text.c_str()) {}
    explicit DCL_PROP_NAME(std::vector<std::string> segments);

    std::size_t len() const { return m_segments.size(); }
    const std::vector<std::string>& get_segments() const { return m_segments; }

    // The segments after the first; no value when there are none.
    std::optional<DCL_PROP_NAME> tail() const;

    bool operator==(const DCL_PROP_NAME& other) const;

private:
    std::vector<std::string> m_segments;
};

// Further context for a property's getter, which may ignore it.
struct DCL_PROP_INFO {
    std::optional<DCL_STRING_ID> object_id;  // the object for which the property is asked
    std::optional<DCL_PROP_NAME> sub_name;   // the tail of the name that was asked for
};

enum class DCL_PROP_FLAG : unsigned {
    MODIFIABLE,  // may be written through set_prop()
    HIDDEN,      // left out of get_prop_name_range(false)
    RESERVED,
    FLAG_MAX
};

class DCL_EXPORT DCL_PROP_FLAGS {
public:
    DCL_PROP_FLAGS() = default;
    DCL_PROP_FLAGS(std::initializer_list<DCL_PROP_FLAG> flags);

    bool contains(DCL_PROP_FLAG flag) const;

private:
    unsigned m_bits = 0;
};

// Reads and writes the properties of T by name. T derives from this class, befriends it, and lists its properties in
// `static std::vector<DEFINITION> s_prop_defs`. Of two definitions with one name the earlier counts.
// The table has no lock: fill it before other threads read it.
template <class T>
class DCL_EXPORT DCL_PROP_ACCESSOR {
public:
    struct DEFINITION {
        DCL_PROP_NAME name;
        std::string description;
        DCL_PROP_FLAGS flags;
        std::function<DCL_VALUE(const T&, std::optional<DCL_PROP_INFO>)> getter;
        std::function<bool(T&, const DCL_VALUE&)> setter;  // empty for a read-only property
    };

    template <class ELEMENT>
    using RANGE = boost::any_range<ELEMENT, boost::forward_traversal_tag, const ELEMENT&, std::ptrdiff_t>;

    // Both listings are in the order of the table.
    static RANGE<DEFINITION> get_definition_range() { return get_prop_defs(); }

    static RANGE<DCL_PROP_NAME> get_prop_name_range(bool include_hidden) {
        return get_prop_defs() | boost::adaptors::filtered(IS_LISTED{include_hidden}) |
               boost::adaptors::transformed(NAME_OF());
    }

    // False for an unknown name.
    static bool is_prop_value_modifiable(const DCL_PROP_NAME& name) {
        const auto def = find_definition_impl(name);
        return def && is_prop_value_modifiable(*def);
    }

protected:
    static std::vector<DEFINITION>& get_prop_defs() { return T::s_prop_defs; }
    static void add_definition_(const DEFINITION& def) { get_prop_defs().push_back(def); }

    static boost::optional<const DEFINITION&> find_definition_impl(const DCL_PROP_NAME& name) {
        const auto def = std::ranges::find(get_prop_defs(), name, &DEFINITION::name);
        if (def == get_prop_defs().end()) {
            return boost::none;
        }
        return *def;
    }

    static bool is_prop_value_modifiable(const DEFINITION& def) {
        return def.flags.contains(DCL_PROP_FLAG::MODIFIABLE);
    }

    // The first segment chooses the property; its getter receives the others as `sub_name`.
    // A name without segments is an internal error.
    virtual boost::optional<DCL_VALUE> find_prop_value_impl(const DCL_PROP_NAME& prop_name,
                                                            std::optional<DCL_PROP_INFO> info) const {
        DCL_CHECK(prop_name.len());
        const auto def = find_definition_impl(prop_name.get_segments().front());
        if (!def) {
            return boost::none;
        }
        if (!info) {
            info = DCL_PROP_INFO();
        }
        if (prop_name.len() > 1) {
            info->sub_name = prop_name.tail();
        }
        return def->getter(static_cast<const T&>(*this), std::move(info));
    }

    // The whole name chooses the property; false when none has it. A read-only one throws std::bad_function_call.
    virtual bool set_prop_value_impl(const DCL_PROP_NAME& prop_name, const DCL_VALUE& value) {
        const auto def = find_definition_impl(prop_name);
        return def && def->setter(static_cast<T&>(*this), value);
    }

private:
    struct IS_LISTED {
        bool include_hidden = false;
        bool operator()(const DEFINITION& def) const {
            return include_hidden || !def.flags.contains(DCL_PROP_FLAG::HIDDEN);
        }
    };

    struct NAME_OF {
        const DCL_PROP_NAME& operator()(const DEFINITION& def) const { return def.name; }
    };
};
