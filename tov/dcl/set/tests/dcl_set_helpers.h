#pragma once

#include <gmock/gmock.h>

#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/color/dcl_highlight_set.h"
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

// The colour and highlight managers live as long as the library, so a test that makes sets there destroys them when
// it ends, and gives the colour sets back their empty palette, as the next test would find them in a program of its
// own. A manager that nobody asked for yet is not made.
class FRESH_SETS : public testing::Test {
protected:
    ~FRESH_SETS() override {
        if (DCL_OBJECT_SET_MANAGER::find_manager(DCL_COLOR_SET_MANAGER::NAME) != nullptr) {
            DCL_COLOR_SET_MANAGER::clear();
            const std::list<unsigned> none;
            DCL_COLOR_SET_MANAGER::init_color_list(&none);
        }
        if (DCL_OBJECT_SET_MANAGER::find_manager(DCL_HIGHLIGHT_SET_MANAGER::NAME) != nullptr) {
            DCL_HIGHLIGHT_SET_MANAGER::clear();
        }
    }
};
