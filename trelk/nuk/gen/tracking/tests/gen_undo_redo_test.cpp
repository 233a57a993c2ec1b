#include "trelk/nuk/gen/tracking/gen_undo_redo.h"

#include <gtest/gtest.h>

#include "testing/files.h"

namespace {

using namespace brenvox_testing;

constexpr const char* JOURNAL = "project/undo_redo.txt";

void record_one_undo(GEN_UNDO_REDO_MGR& journal, const std::string& name, const std::string& command) {
    journal.begin_section(name);
    journal.add_undo_command(command, "detail");
    journal.end_section();
}

TEST(UndoRedo, ACommitDoesNotDisturbTheSectionBeingRecorded) {
    write_file(JOURNAL, "stale");
    GEN_UNDO_REDO_MGR journal;
    journal.start_new_file("project");
    journal.begin_section("Move");
    journal.add_description("Move two nodes");
    journal.add_undo_command("move -back", "nodes a b");
    journal.add_redo_command("move -again", "");
    journal.end_section();
    const std::string move =
        "Move\nMove two nodes\n\n\tUndo Commands\n\t     1.\tmove -back\n\t\t\tnodes a b\n"
        "\n\tRedo Commands\n\t     1.\tmove -again\n\n\n";

    journal.begin_section("Scale");
    journal.add_redo_command("scale 50%s", "");
    journal.commit_file();
    EXPECT_EQ(read_file(JOURNAL), move);

    journal.add_redo_command("snap", "");
    journal.end_section();
    journal.commit_file();
    EXPECT_EQ(read_file(JOURNAL), move + "Scale\n\n\tRedo Commands\n\t     1.\tscale 50%s\n\t     2.\tsnap\n\n\n");
}

TEST(UndoRedo, ANewJournalAndIncompleteSectionsLeaveTheFileEmpty) {
    write_file(JOURNAL, "stale");
    GEN_UNDO_REDO_MGR journal;
    record_one_undo(journal, "Earlier", "undo");
    journal.start_new_file("project/");
    record_one_undo(journal, "", "undo");
    record_one_undo(journal, "No command", "");
    journal.commit_file();
    EXPECT_EQ(read_file(JOURNAL), "");
}

TEST(UndoRedo, SectionsOutliveAFailedCommit) {
    const std::vector<std::string> files = list_directory(".");
    GEN_UNDO_REDO_MGR journal;
    journal.commit_file();
    journal.start_new_file("project");
    record_one_undo(journal, "Cut", "paste");
    journal.commit_file();
    EXPECT_EQ(list_directory("."), files);

    write_file(JOURNAL, "");
    journal.commit_file();
    EXPECT_EQ(read_file(JOURNAL), "Cut\n\n\tUndo Commands\n\t     1.\tpaste\n\t\t\tdetail\n\n\n");
}

}  // namespace
