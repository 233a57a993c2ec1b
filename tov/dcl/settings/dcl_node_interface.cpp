#include "tov/dcl/settings/dcl_node_interface.h"

#include <fmt/core.h>

#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/internal/dcl_debug.h"
#include "tov/dcl/internal/dcl_limits.h"

namespace {

using JSON = nlohmann::json;

constexpr int INDENT = 2;

class DCL_VALUE_TO_JSON_VISITOR : public DCL_VALUE_VISITOR {
public:
    explicit DCL_VALUE_TO_JSON_VISITOR(JSON* target) : m_target(target) {}

    void operator()(bool value) override { *m_target = value; }
    void operator()(int32_t value) override { *m_target = value; }
    void operator()(int64_t value) override { *m_target = value; }
    void operator()(double value) override { *m_target = value; }
    void operator()(std::string value) override { *m_target = std::move(value); }

    void operator()(uint32_t) override { DCL_FAIL("TOV_TODO: write unsigned int to json need implementation!"); }
    void operator()(uint64_t) override { DCL_FAIL("TOV_TODO: write unsigned int64 to json need implementation!"); }
    void operator()(float) override { DCL_FAIL("Float type conversion to json is not supported!"); }
    void operator()(DCL_BYTE_ARRAY) override {
        DCL_FAIL("TOV_TODO: write DCL_BYTE_ARRAY to json need implementation!");
    }

private:
    JSON* m_target;
};

void throw_if_too_deep(int level) {
    if (level > DCL_MAX_NESTING) {
        throw std::length_error(fmt::format("nested more than {} levels deep", DCL_MAX_NESTING));
    }
}

JSON object_of(const DCL_NODE& group, int level) {
    throw_if_too_deep(level);
    JSON object = JSON::object();
    for (const auto& child : group.get_child_iter_range()) {
        if (child && child->has_any_child()) {
            object[child->get_name()] = object_of(*child, level + 1);
        } else if (child && !child->get_name().empty()) {
            DCL_VALUE_TO_JSON_VISITOR visitor(&object[child->get_name()]);
            child->get_value().apply_visitor(visitor);
        }
    }
    return object;
}

void report_read_failure(const std::string& reason) {
    dcl_debug("Failure to read from json: \"%s\"", reason.c_str());
}

DCL_VALUE narrowest_value_of(std::integral auto number) {
    if (std::in_range<int32_t>(number)) {
        return static_cast<int32_t>(number);
    }
    if (std::in_range<int64_t>(number)) {
        return static_cast<int64_t>(number);
    }
    return static_cast<double>(number);
}

// Nothing for a kind of JSON value that a node cannot stand for.
std::optional<DCL_VALUE> value_of(const JSON& json) {
    switch (json.type()) {
        case JSON::value_t::object:
            return std::string(DCL_NODE::null_marker);
        case JSON::value_t::boolean:
            return json.get<bool>();
        case JSON::value_t::number_integer:
            return narrowest_value_of(json.get<int64_t>());
        case JSON::value_t::number_unsigned:
            return narrowest_value_of(json.get<uint64_t>());
        case JSON::value_t::number_float:
            return json.get<double>();
        case JSON::value_t::string:
            return json.get<std::string>();
        default:
            return std::nullopt;
    }
}

void fill(DCL_NODE& node, const JSON& json, int level) {
    throw_if_too_deep(level);
    for (const auto& [name, member] : json.items()) {
        const std::optional<DCL_VALUE> value = value_of(member);
        if (!value || name.empty()) {
            report_read_failure(fmt::format("unsupported {} member '{}'", member.type_name(), name));
            continue;
        }
        DCL_NODE* child = node.add_child(name, *value);
        if (member.is_object()) {
            fill(*child, member, level + 1);
        }
    }
}

}  // namespace

std::ostream& DCL_NODE_INTERFACE::write_to_json(std::ostream& stream, const DCL_NODE& node) {
    const std::string text = object_of(node, 1).dump(INDENT);
    stream.width(0);
    return stream << text;
}

std::unique_ptr<DCL_NODE> DCL_NODE_INTERFACE::read_from_json(std::istream& stream) {
    JSON json;
    try {
        stream >> json;
    } catch (const std::exception& error) {
        report_read_failure(error.what());
    }
    auto root = std::make_unique<DCL_NODE>();
    try {
        fill(*root, json, 1);
    } catch (const std::length_error& error) {
        report_read_failure(error.what());
        *root = DCL_NODE();
    }
    return root;
}
