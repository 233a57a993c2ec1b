#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/gen_export.h"

// One undoable action, with its commands as they appear in the journal.
struct GEN_UNDO_REDO_SECTION {
    std::string m_name;
    std::string m_description;
    std::list<std::string> m_undo_commands;
    int32_t m_undo_count = 0;
    std::list<std::string> m_redo_commands;
    int32_t m_redo_count = 0;
};

// Keeps a readable journal of undoable actions in memory, and writes it to "undo_redo.txt" on request.
//
//     journal.start_new_file(directory);
//     journal.begin_section("Move");
//     journal.add_undo_command("move -back", "nodes a b");
//     journal.add_redo_command("move -again", "");
//     journal.end_section();
//     journal.commit_file();
//
// Not thread-safe.
class GEN_EXPORT GEN_UNDO_REDO_MGR {
public:
    // Drops the finished sections and aims the journal at `directory`. Touches no file.
    void start_new_file(const std::string& directory);

    void begin_section(const std::string& name);
    void add_description(const std::string& text);  // replaces an earlier one

    // An empty command is ignored. `detail`, unless empty, goes on a line of its own.
    void add_undo_command(const std::string& command, const std::string& detail);
    void add_redo_command(const std::string& command, const std::string& detail);

    // Adds the section to the journal if it has a name and a command.
    void end_section();

    // Rewrites the file from the finished sections; the one being recorded is not disturbed.
    // A failure is not reported: the old file stays whole, and the sections stay for the next commit.
    void commit_file();

private:
    void add_command(std::list<std::string>& commands, int32_t& count, const std::string& command,
                     const std::string& detail) const;
    std::string section_text(const GEN_UNDO_REDO_SECTION& section) const;

    FIO_PATH m_file;
    GEN_UNDO_REDO_SECTION m_section;
    std::list<GEN_UNDO_REDO_SECTION> m_sections;
    std::string m_command_format = "\t%6d.\t%s";
    std::string m_detail_format = "%s\n\t\t\t%s";
    std::string m_undo_heading = "\tUndo Commands";
    std::string m_redo_heading = "\tRedo Commands";
};
