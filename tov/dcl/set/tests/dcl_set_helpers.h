#pragma once

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tov/dcl/set/dcl_object_set.h"
#include "trelk/nuk/msg/message/msg_post.h"

using LINES = std::vector<std::string>;

inline DCL_STRING_ID net(const std::string& name) {
    return {DCL_OBJECT_TYPE::NET, name};
}

// The object names, sorted, each after a blank.
template <class IDS>
std::string names_in(const IDS& ids) {
    std::multiset<std::string> sorted;
    for (const DCL_STRING_ID& id : ids) {
        sorted.insert(id.get_object_name());
    }
    std::string text;
    for (const std::string& name : sorted) {
        text += ' ' + name;
    }
    return text;
}

inline std::string describe_change(DCL_OBJECT_SET::CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) {
    constexpr const char* REASONS[] = {"cleared", "added", "removed"};
    return REASONS[reason] + names_in(ids);
}

// The text of the error, or "ok".
inline std::string outcome_of(const DCL_RESULT<void>& result) {
    return result ? "ok" : result.error().get_message().get_msg_text();
}
