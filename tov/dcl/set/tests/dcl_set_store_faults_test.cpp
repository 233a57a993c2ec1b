// What a set file survives: any single failing step of a save, and a writer killed at any moment.

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using namespace brenvox_testing;
using COLORS = DCL_COLOR_SET_MANAGER;

constexpr char PATH[] = "d/sets.json";

// One set of many nets, named after the round, so that two saves differ.
void make_set(const std::string& name, int nets) {
    COLORS::clear();
    DCL_COLOR_SET* set = COLORS::create_set(name);
    for (int net_number = 0; net_number < nets; ++net_number) {
        set->add(net(name + "_" + std::to_string(net_number)));
    }
}

bool save(bool append) {
    std::filesystem::create_directory("d");
    return static_cast<bool>(DCL_OBJECT_SET_MANAGER::save_sets("color", PATH, append));
}

// The sets as a new reader finds them. Sets keep no order of their members, so two saves of the same sets need not
// be the same bytes.
std::string restored() {
    COLORS::clear();
    const auto result = DCL_OBJECT_SET_MANAGER::restore_sets("color", PATH);
    if (!result) {
        return "failed: " + outcome_of(result);
    }
    std::string text = std::to_string(COLORS::get()->size());
    for (const char* name : {"old", "new"}) {
        if (const DCL_COLOR_SET* found = COLORS::find_set(name)) {
            text += std::string(" ") + name + ":" + names_in(*found);
        }
    }
    return text;
}

class SetStoreFaults : public FRESH_SETS {};

TEST_F(SetStoreFaults, ASetFileSurvivesAFaultAtEveryStep) {
    make_set("old", 3);
    ASSERT_TRUE(save(false));
    const std::string old_file = read_file(PATH);
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append);
        const STORE_FIGURES figures = walk_faults({
            .put_old = [&] { write_file(PATH, old_file); },
            .save =
                [&] {
                    make_set("new", 2000);
                    return save(append);
                },
            // The old file must stay byte for byte; a new one is judged by what it holds.
            .read = [&] { return read_file(PATH) == old_file ? old_file : restored(); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary(append ? "set file, appended" : "set file").c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    }
}

TEST_F(SetStoreFaults, AKilledWriterLeavesTheOldOrTheNewSets) {
    // Each round starts from the bytes of the first old file, copied back: building and saving the sets again would
    // only double the time of a round, which under the sanitizers runs to seconds.
    std::string old_file;
    const STORE_FIGURES figures = kill_saves({
        .put_old =
            [&] {
                if (old_file.empty()) {
                    make_set("old", 20000);
                    ASSERT_TRUE(save(false));
                    old_file = read_file(PATH);
                } else {
                    write_file(PATH, old_file);
                }
            },
        .save =
            [](bool next) {
                make_set(next ? "new" : "old", 20000);
                (void)save(false);
            },
        .read = restored,
        .directory = "d",
    });
    std::printf("%s\n", figures.summary("set file killed").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
