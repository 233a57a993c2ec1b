#include "trelk/nuk/gen/tracking/gen_undo_redo.h"

#include <tuple>

#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

void append_block(std::string& text, const std::string& heading, const std::list<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    text += '\n' + heading + '\n';
    for (const std::string& line : lines) {
        text += line + '\n';
    }
}

}  // namespace

void GEN_UNDO_REDO_MGR::start_new_file(const std::string& directory) {
    m_file.directory(directory);
    m_file.filename("undo_redo.txt");
    m_sections.clear();
}

void GEN_UNDO_REDO_MGR::begin_section(const std::string& name) {
    m_section = GEN_UNDO_REDO_SECTION();
    m_section.m_name = name;
}

void GEN_UNDO_REDO_MGR::add_description(const std::string& text) {
    m_section.m_description = text;
}

void GEN_UNDO_REDO_MGR::add_undo_command(const std::string& command, const std::string& detail) {
    add_command(m_section.m_undo_commands, m_section.m_undo_count, command, detail);
}

void GEN_UNDO_REDO_MGR::add_redo_command(const std::string& command, const std::string& detail) {
    add_command(m_section.m_redo_commands, m_section.m_redo_count, command, detail);
}

void GEN_UNDO_REDO_MGR::end_section() {
    if (!m_section.m_name.empty() && (m_section.m_undo_count > 0 || m_section.m_redo_count > 0)) {
        m_sections.push_back(m_section);
    }
}

void GEN_UNDO_REDO_MGR::commit_file() {
    std::string text;
    for (const GEN_UNDO_REDO_SECTION& section : m_sections) {
        text += section_text(section);
    }
    FIO_FILE_REPLACEMENT file(m_file.fullpath());
    std::ignore = file.write(text) && file.commit();
}

void GEN_UNDO_REDO_MGR::add_command(std::list<std::string>& commands, int32_t& count, const std::string& command,
                                    const std::string& detail) const {
    if (command.empty()) {
        return;
    }
    std::string& line = commands.emplace_back();
    MEM_DETAIL::stl_raw_sprintf(&line, m_command_format.c_str(), ++count, command.c_str());
    if (!detail.empty()) {
        MEM_DETAIL::stl_raw_sprintf(&line, m_detail_format.c_str(), line.c_str(), detail.c_str());
    }
}

std::string GEN_UNDO_REDO_MGR::section_text(const GEN_UNDO_REDO_SECTION& section) const {
    std::string text = section.m_name + '\n';
    if (!section.m_description.empty()) {
        text += section.m_description + '\n';
    }
    append_block(text, m_undo_heading, section.m_undo_commands);
    append_block(text, m_redo_heading, section.m_redo_commands);
    return text + "\n\n";
}
