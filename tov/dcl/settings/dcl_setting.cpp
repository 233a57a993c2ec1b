#include "tov/dcl/settings/dcl_setting.h"

#include "tov/dcl/settings/dcl_node_interface.h"

namespace {

std::optional<DCL_VALUE> value_of_key(const DCL_NODE* node) {
    if (!node || node->has_any_child()) {
        return std::nullopt;
    }
    return node->get_value();
}

const DCL_NODE& or_childless(const DCL_NODE* node) {
    static const DCL_NODE childless;
    return node ? *node : childless;
}

}  // namespace

std::optional<DCL_VALUE> DCL_SETTING::find_value(const DCL_PATH& path) const {
    return value_of_key(m_root.find(path));
}

std::optional<DCL_VALUE> DCL_SETTING::find_value(const DCL_PATH& path, std::string_view key) const {
    return value_of_key(or_childless(m_root.find(path)).find_child(key));
}

DCL_NODE::PATH_RANGE DCL_SETTING::iter_groups_of(const DCL_PATH& path) const {
    return or_childless(m_root.find(path)).get_group_path_iter_range();
}

DCL_NODE::PATH_RANGE DCL_SETTING::iter_keys_of(const DCL_PATH& path) const {
    return or_childless(m_root.find(path)).get_key_path_iter_range();
}

DCL_NODE::PATH_VALUE_RANGE DCL_SETTING::iter_key_values_of(const DCL_PATH& path) const {
    return or_childless(m_root.find(path)).get_key_path_value_iter_range();
}

std::ostream& DCL_SETTING::write_to_json(std::ostream& stream) const {
    return DCL_NODE_INTERFACE::write_to_json(stream, m_root);
}
