#include <fmt/core.h>

#include <boost/variant/apply_visitor.hpp>
#include <concepts>
#include <ostream>
#include <sstream>

#include "tov/dcl/value/dcl_value_sys.h"

namespace {

constexpr std::array<const char*, DCL_TYPE::type_enum_end> TYPE_STRINGS{
    "bool", "int32", "uint32", "int64", "uint64", "string", "float", "double", "byte_array"};

// Filters call these for every object that they look at, so numbers do without a stream.
std::string text_of(std::integral auto number) {
    return std::to_string(number);
}

std::string text_of(std::floating_point auto number) {
    return fmt::format("{:g}", static_cast<double>(number));
}

std::string text_of(const std::string& text) {
    return text;
}

std::string text_of(const DCL_BYTE_ARRAY& bytes) {
    std::ostringstream text;
    text << bytes;
    return std::move(text).str();
}

}  // namespace

DCL_VALUE_VISITOR::~DCL_VALUE_VISITOR() = default;

const std::set<DCL_TYPE_ENUM>& DCL_VALUE::get_all_types() {
    using enum DCL_TYPE_ENUM;
    static const std::set<DCL_TYPE_ENUM> types{BOOL, INT, UINT, INT64, UINT64, STRING, FLOAT, DOUBLE, BYTE_ARRAY};
    return types;
}

std::string DCL_VALUE::type_string() const {
    return TYPE_STRINGS[m_value.which()];
}

std::string DCL_VALUE::to_string() const {
    return boost::apply_visitor([](const auto& held) { return text_of(held); }, m_value);
}

void DCL_VALUE::apply_visitor(DCL_VALUE_VISITOR& visitor) const {
    m_value.apply_visitor(visitor);
}

bool DCL_VALUE::operator==(const DCL_VALUE& other) const {
    return m_value == other.m_value;
}

std::string DCL_VALUE::describe_mismatch(DCL_TYPE_ENUM expected) const {
    return fmt::format("Error get_value! expected: '{}', actual: '{}'", DCL_TYPE::DETAIL::name(expected),
                       DCL_TYPE::DETAIL::name(type()));
}

std::ostream& operator<<(std::ostream& stream, const DCL_VALUE& value) {
    boost::apply_visitor([&](const auto& held) { stream << held; }, value.m_value);
    return stream;
}
