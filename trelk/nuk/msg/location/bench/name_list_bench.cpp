#include <tcl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "testing/benchmark.h"
#include "trelk/nuk/msg/location/msg_location_schema.h"

namespace {

constexpr int NAME_COUNT = 100000;
constexpr const char* LIST = nullptr;  // marks the place of the list among the words

std::string name_list(const char* after_each) {
    std::string list;
    for (int i = 0; i < NAME_COUNT; ++i) {
        list += "top|core|reg_" + std::to_string(i) + after_each;
    }
    return list;
}

bool holds_every_name(const std::string& form) {
    size_t at = 0;
    for (int i = 0; i < NAME_COUNT; ++i) {
        const std::string name = "top|core|reg_" + std::to_string(i);
        at = form.find(name, at);
        if (at == std::string::npos) {
            return false;
        }
        at += name.size();
        if (at < form.size() && std::isdigit(static_cast<unsigned char>(form[at])) != 0) {
            return false;  // a longer name in its place
        }
    }
    return true;
}

void read_and_free(benchmark::State& state, std::vector<const char*> words, const char* after_each) {
    const std::string list = name_list(after_each);
    std::ranges::replace(words, LIST, list.c_str());
    Tcl_Interp* interp = Tcl_CreateInterp();
    std::unique_ptr<MSG_LOCATION_SCHEMA> last;
    for (auto _ : state) {
        if (MSG_LOCATION_SCHEMA::from_tcl_string(nullptr, interp, std::ssize(words), words.data()) != TCL_OK) {
            state.SkipWithError("the form was refused");
            break;
        }
        last.reset(reinterpret_cast<MSG_LOCATION_SCHEMA*>(std::stoull(Tcl_GetStringResult(interp), nullptr, 16)));
    }
    Tcl_DeleteInterp(interp);
    // The object written back out must name every one of the names read, in their order.
    std::string form;
    if (last != nullptr) {
        last->to_tcl_string(form);
    }
    brenvox_testing::benchmark_check(state, holds_every_name(form), "the names read");
}

void split_with_tcl(benchmark::State& state, const char* after_each) {
    const std::string list = name_list(after_each);
    int count = 0;
    for (auto _ : state) {
        const char** elements = nullptr;
        Tcl_SplitList(nullptr, list.c_str(), &count, &elements);
        Tcl_Free(reinterpret_cast<char*>(elements));
    }
    const int per_name = std::string_view(after_each) == " " ? 1 : 2;
    brenvox_testing::benchmark_check(state, count == per_name * NAME_COUNT, "the words split");
}

const brenvox_testing::RATIO_CASE plain_names(
    "read a list of 100000 names", 3,
    [](benchmark::State& state) {
        read_and_free(state, {"func", "Pellick", "top.v", LIST}, " ");
    },
    [](benchmark::State& state) { split_with_tcl(state, " "); });

const brenvox_testing::RATIO_CASE netlist_nodes(
    "read a list of 100000 netlist nodes", 3,
    [](benchmark::State& state) {
        read_and_free(state, {"func", "Morvane", "top.v", "ns", LIST, "", "", ""}, " {} ");
    },
    [](benchmark::State& state) { split_with_tcl(state, " {} "); });

}  // namespace
