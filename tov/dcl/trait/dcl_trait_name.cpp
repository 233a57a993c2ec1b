#include "tov/dcl/trait/dcl_trait_name.h"

#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "tov/dcl/internal/dcl_messages.h"
#include "tov/dcl/internal/dcl_name_table.h"
#include "tov/dcl/internal/dcl_order.h"
#include "tov/dcl/text/dcl_util_string.h"

namespace {

constexpr char SEPARATOR = ':';

const DCL_NAME_TABLE<DCL_TRAIT_CATEGORY>& category_names() {
    static const DCL_NAME_TABLE<DCL_TRAIT_CATEGORY> table{
        {DCL_TRAIT_CATEGORY::INVALID, "invalid"},
        {DCL_TRAIT_CATEGORY::BASE, "base"},
        {DCL_TRAIT_CATEGORY::ASSIGNMENT, "assignment"},
        {DCL_TRAIT_CATEGORY::VKR, "VKR"},
        {DCL_TRAIT_CATEGORY::WEX, "wex"},
        {DCL_TRAIT_CATEGORY::PELK, "pelk"},
        {DCL_TRAIT_CATEGORY::USER, "user"},
        {DCL_TRAIT_CATEGORY::REPORT, "report"},
        {DCL_TRAIT_CATEGORY::TEMPORARY, "temporary"},
        {DCL_TRAIT_CATEGORY::ZAX, "ZAX"},
        {DCL_TRAIT_CATEGORY::HMB, "HMB"},
    };
    return table;
}

std::string text_of(const DCL_TRAIT_NAME& name) {
    return category_names().name_of(name.get_category()) + (SEPARATOR + name.get_group_str()) + SEPARATOR +
           name.get_basename_str();
}

auto sort_key(const DCL_TRAIT_NAME& name) {
    const std::string_view group = name.get_group_str();
    const std::string_view basename = name.get_basename_str();
    return std::tuple(static_cast<int32_t>(name.get_category()), group.size(), basename.size(), group, basename);
}

}  // namespace

DCL_TRAIT_NAME::DCL_TRAIT_NAME(const std::string& text) {
    constexpr size_t PART_COUNT = 3;
    std::vector<std::string> parts;
    dcl_split_handling_escaped_separator(text.c_str(), SEPARATOR, PART_COUNT - 1, /*skip_empty=*/false, parts);
    if (parts.size() != PART_COUNT) {
        return;
    }
    if (const auto category = category_names().value_of(parts[0])) {
        m_category = *category;
        m_group = std::move(parts[1]);
        m_basename = std::move(parts[2]);
    }
}

std::string DCL_TRAIT_NAME::get_full_name_str() const {
    return is_valid() ? text_of(*this) : std::string();
}

bool DCL_TRAIT_NAME::is_valid() const {
    return m_category != DCL_TRAIT_CATEGORY::INVALID && !m_group.empty() && !m_basename.empty();
}

int DCL_TRAIT_NAME::compare(const DCL_TRAIT_NAME& other) const {
    return dcl_sign_of(sort_key(*this) <=> sort_key(other));
}

std::ostream& operator<<(std::ostream& stream, const DCL_TRAIT_NAME& name) {
    return stream << text_of(name);
}

DCL_TRAIT_NAME dcl_create_trait_name(const std::string& text) {
    return DCL_TRAIT_NAME(text);
}

DCL_RESULT<DCL_TRAIT_NAME> dcl_create_trait_name_or_error(std::string_view text) {
    const std::string whole(text);
    DCL_TRAIT_NAME name(whole);
    if (!name.is_valid()) {
        return DCL_ERROR(msg_create_EDCL_TRAIT_NAME_INVALID(whole, category_names().list_valid_names()),
                         DCL::ERRC::INVALID_TRAIT_NAME);
    }
    return name;
}
