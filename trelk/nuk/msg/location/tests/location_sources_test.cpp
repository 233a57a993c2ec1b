#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/msg/location/tests/location_fixture.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/pdb/pdb_io.h"
#include "trelk/nuk/pdb/pdb_segment.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

namespace {

// A copy that went through the persistent database, and so has foreign sources.
SCHEMA_POINTER stored_copy(MSG_LOCATION_SCHEMA& schema) {
    const auto transfer = [](PDB_BASE_SEGMENT& segment, void*& root) {
        segment.xfr_ptr(root, *MSG_LOCATION_SCHEMA::pdb_thunk());
    };
    PDB_ARCHIVE archive("db/");
    void* root = &schema;
    pdb_write_ptr(archive, "schema", ".odb", transfer, root, 1 << 16, PDB_NO_COMPRESSION, CLW_ZSTD_COMPRESSION);
    pdb_read_ptr(archive, "schema", ".odb", transfer, root);
    return SCHEMA_POINTER(static_cast<MSG_LOCATION_SCHEMA*>(root));
}

// Runs with each setting of the collections. The manager of the identifiers reads it once, so every test has a
// process of its own.
class LocationSources : public testing::TestWithParam<const char*> {
protected:
    bool ran_elsewhere() {
        return brenvox_testing::ran_in_fresh_process(
            {.environment = {{"BRENVOX_INI_VARS", std::string(GetParam()) + "=on"}}});
    }
};

INSTANTIATE_TEST_SUITE_P(, LocationSources, testing::Values("no_switch", "msg_loc_old", "msg_loc_both"),
                         [](const auto& setting) { return setting.param; });

TEST_P(LocationSources, ThreadsShareOneIdentifierForEachText) {
    if (ran_elsewhere()) {
        return;
    }
    using SOURCES = std::vector<const MSG_IDENTIFIER*>;
    std::vector<SOURCES> seen(8);
    std::vector<std::jthread> threads;
    for (SOURCES& sources : seen) {
        threads.emplace_back([&sources] {
            for (int i = 0; i < 300; ++i) {
                sources.push_back(&MSG_LOCATION_SCHEMA("file" + std::to_string(i)).get_source());
            }
        });
    }
    threads.clear();
    EXPECT_EQ(seen, std::vector<SOURCES>(seen.size(), seen.front()));
    EXPECT_STREQ(seen.front().back()->c_str(), "file299");

    MSG_LOCATION_SCHEMA schema("a");
    schema.set_source(nullptr);
    EXPECT_EQ(&schema.get_unmodified_source(), &MSG_LOCATION_SCHEMA().get_unmodified_source());
}

TEST_P(LocationSources, ForeignSourcesAreFreedOnceAndNeverRemembered) {
    if (ran_elsewhere()) {
        return;
    }
    for (const std::string name : {"one.v", "two.v", "six.v"}) {
        const MSG_OAW_LOCATION_SCHEMA nested(name);
        MSG_RPW_LOCATION_SCHEMA original(name, &nested);
        SCHEMA_POINTER loaded = stored_copy(original);
        EXPECT_NE(&loaded->get_unmodified_source(), &original.get_unmodified_source());
        EXPECT_EQ(&loaded->get_source(), &original.get_source());
        const SCHEMA_POINTER clone(loaded->clone_location_schema());
        loaded.reset();
        MSG_LOCATION_SCHEMA::garbage_collect_all_pdb_memory();
        EXPECT_TRUE(*clone == original);
    }
}

TEST_P(LocationSources, ResettingHandsAForeignSourceToTheCaller) {
    if (ran_elsewhere()) {
        return;
    }
    MSG_LOCATION_SCHEMA original("a.v");
    const SCHEMA_POINTER loaded = stored_copy(original);
    loaded->initialize_location_schema(std::make_unique<MSG_LOCATION_SCHEMA>().get());
    const std::unique_ptr<MSG_IDENTIFIER> foreign(loaded->reset_source());
    MSG_LOCATION_SCHEMA::garbage_collect_all_pdb_memory();
    ASSERT_NE(foreign, nullptr);
    EXPECT_STREQ(foreign->c_str(), "a.v");
    EXPECT_EQ(loaded->reset_source(), nullptr);
}

// The search path belongs to the whole process.
class LocationFiles : public testing::Test {
    const std::string m_paths = gen_get_user_library_paths();

protected:
    ~LocationFiles() override { gen_set_user_library_paths(m_paths); }
};

TEST_F(LocationFiles, ASchemaSearchesOnceAndALocationEachTime) {
    const std::string directory = std::filesystem::current_path() / "lib";
    const std::string path = directory + "/found.v";
    brenvox_testing::write_file(path, "");
    gen_set_user_library_paths(directory);
    const MSG_LOCATION location("found.v", new MSG_LOCATION_SCHEMA("found.v"));
    EXPECT_EQ(location.get_source_name(), path);
    EXPECT_TRUE(*location.get_location() == MSG_LOCATION_SCHEMA(path));

    std::filesystem::remove(path);
    EXPECT_EQ(location.get_source_name(), "found.v");
    EXPECT_EQ(MSG_LOCATION_SCHEMA("found.v").get_source().c_str(), path);
}

TEST_F(LocationFiles, NamesAroundThePathLimitStayAsTheyAre) {
    gen_set_user_library_paths(std::filesystem::current_path());
    for (size_t length = 900; length < 1030; ++length) {
        for (const std::string start : {"", "/", "d/", "../"}) {
            const std::string name = start + std::string(length, 'n');
            const MSG_RPW_LOCATION_SCHEMA schema(name, nullptr, MSG_RPW_LOCATION_SCHEMA::REPORT_NONE, "", "", "", name);
            EXPECT_EQ(schema.get_source().c_str(), name);
            EXPECT_STREQ(MSG_RPW_LOCATION_SCHEMA(name).get_report_type_string(), "Compiler");
            EXPECT_EQ(MSG_LOCATION(name, nullptr).get_source_name(), name);
        }
    }
}

// The manager reads its switches once.
TEST(LocationDebugging, TracesAndRemarksAreShown) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const std::string out =
        brenvox_testing::run_forked([] {
            for (const char* setting : {"debug_msg", "msg_loc_debug", "msg_loc_both"}) {
                cfg_set_on(setting);
            }
            const char* arguments[] = {"test"};
            msg_exe_init(1, arguments);
            MSG_ASE_LOCATION_SCHEMA assignment("a.v");
            assignment.add_iname("top|u1", 7);
            assignment.dump();
            for (const char* database : {"db/", "db/top.brenvox_db"}) {
                MSG_RPW_LOCATION_SCHEMA("a.v", nullptr, MSG_RPW_LOCATION_SCHEMA::REPORT_NONE, "", "", "", database);
            }
            msg_exe_fini();
            std::fflush(stdout);
        }).out;
    for (const char* line : {"MSG: Adding a.v 0x", "new size=1", "old size=1", "Lookup a.v as id",
                             "Category = 1: 'All'", "Iname 0: 'top|u1', flag: 7", "ERROR!!: 'db/' passed to"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " is not in:\n" << out;
    }
    EXPECT_EQ(out.find("top.brenvox_db"), std::string::npos);
}

}  // namespace
