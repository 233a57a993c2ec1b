#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/settings/dcl_node.h"

// A tree of settings, addressed by path. It only grows.
//
//     DCL_SETTING settings;
//     settings.set({"gui", "width"}, 800);
//     std::optional<DCL_VALUE> width = settings.find_value(DCL_PATH::create("gui:width"));
//
// An empty name is an internal error when setting. Several threads may read at once; a change needs exclusive access.
class DCL_EXPORT DCL_SETTING {
public:
    // Nothing for a missing node or a group. A key that never got a value gives DCL_NODE::null_marker.
    std::optional<DCL_VALUE> find_value(const DCL_PATH& path) const;
    std::optional<DCL_VALUE> find_value(const DCL_PATH& path, std::string_view key) const;

    // Both create what is missing of the path. The second also replaces the value there.
    void set(const DCL_PATH& path) { m_root.add(path); }
    void set(const DCL_PATH& path, const DCL_VALUE& value) { m_root.add(path, value); }

    // Both always append a new key. Of two with one name, find_value gives the first and JSON has the last.
    void set(const DCL_PATH& path, std::string_view key, const DCL_VALUE& value) { m_root.add(path, key, value); }
    void set(const DCL_TEXT auto& key, const DCL_VALUE& value) { m_root.add_child(key, value); }

    // Depth first, and of siblings the last first.
    DCL_NODE::PATH_RANGE iter_groups() const { return m_root.get_group_path_iter_range(); }
    DCL_NODE::PATH_RANGE iter_keys() const { return m_root.get_key_path_iter_range(); }
    DCL_NODE::PATH_VALUE_RANGE iter_key_values() const { return m_root.get_key_path_value_iter_range(); }

    // The same below a path, still with full paths. Empty when there is no node at the path.
    DCL_NODE::PATH_RANGE iter_groups_of(const DCL_PATH& path) const;
    DCL_NODE::PATH_RANGE iter_keys_of(const DCL_PATH& path) const;
    DCL_NODE::PATH_VALUE_RANGE iter_key_values_of(const DCL_PATH& path) const;

    // See dcl_node_interface.h for what can be written.
    std::ostream& write_to_json(std::ostream& stream) const;

private:
    DCL_NODE m_root;
};
