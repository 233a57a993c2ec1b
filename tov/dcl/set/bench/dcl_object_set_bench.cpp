#include <map>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "testing/benchmark.h"
#include "tov/dcl/color/dcl_highlight_set.h"
#include "tov/dcl/set/dcl_transient_object_set_manager.h"

namespace {

using namespace brenvox_testing;
using HIGHLIGHTS = DCL_HIGHLIGHT_SET_MANAGER;

const std::vector<DCL_STRING_ID>& million_ids() {
    static const auto ids = [] {
        std::vector<DCL_STRING_ID> made;
        for (int number = 0; number < 1'000'000; ++number) {
            made.emplace_back(DCL_OBJECT_TYPE::NET, "block" + std::to_string(number % 1000),
                              "wire" + std::to_string(number));
        }
        return made;
    }();
    return ids;
}

// std::unordered_set behind the operations of an object set.
class STANDARD_SET {
public:
    bool add(const DCL_STRING_ID& id) { return m_ids.insert(id).second; }
    bool contains(const DCL_STRING_ID& id) const { return m_ids.contains(id); }
    bool remove(const DCL_STRING_ID& id) { return m_ids.erase(id) != 0; }

private:
    struct HASH {
        std::size_t operator()(const DCL_STRING_ID& id) const { return id.hash(); }
    };
    std::unordered_set<DCL_STRING_ID, HASH> m_ids;
};

template <class MAKE_SET>
BENCHMARK_BODY fill_query_and_drain(MAKE_SET make_set) {
    return [make_set](benchmark::State& state) {
        const auto& ids = million_ids();
        size_t succeeded = 0;
        for (auto _ : state) {
            const auto set = make_set();
            succeeded = 0;
            std::ranges::for_each(ids, [&](const auto& id) { succeeded += set->add(id) ? 1 : 0; });
            std::ranges::for_each(ids, [&](const auto& id) { succeeded += set->contains(id) ? 1 : 0; });
            std::ranges::for_each(ids, [&](const auto& id) { succeeded += set->remove(id) ? 1 : 0; });
        }
        benchmark_check(state, succeeded == 3 * ids.size(), "every object added, found and removed");
    };
}

void restore_highlight_set(benchmark::State& state) {
    std::string objects;
    for (const DCL_STRING_ID& id : million_ids()) {
        objects += id.get_full_name() + ' ';
    }
    const nlohmann::json record = {{"objects", objects}, {"visible", true}, {"color", 1}};
    for (auto _ : state) {
        DCL_HIGHLIGHT_SET* set = HIGHLIGHTS::create_set("");
        set->restore(record).value();
        state.PauseTiming();
        benchmark_check(state, set->size() == million_ids().size() && set->contains(million_ids().back()),
                        "the objects restored");
        HIGHLIGHTS::clear();
        state.ResumeTiming();
    }
}

void insert_full_names(benchmark::State& state) {
    const auto& ids = million_ids();
    const DCL_STRING_ID set_id("object_set::highlight::highlight_set_1");
    std::map<std::string, DCL_STRING_ID> map;
    for (auto _ : state) {
        for (const DCL_STRING_ID& id : ids) {
            map.emplace(id.get_full_name(), set_id);
        }
        state.PauseTiming();
        benchmark_check(state, map.size() == ids.size(), "the names inserted");
        map.clear();
        state.ResumeTiming();
    }
}

const RATIO_CASE membership("add, find and remove a million objects / std::unordered_set", 1.5,
                            fill_query_and_drain(DCL_TRANSIENT_OBJECT_SET_MANAGER::get_transient_set),
                            fill_query_and_drain([] { return std::make_unique<STANDARD_SET>(); }));
const RATIO_CASE restoring("restore a million highlighted objects / std::map of full names", 4, restore_highlight_set,
                           insert_full_names);

}  // namespace
