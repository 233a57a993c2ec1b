#include "trelk/nuk/pdb/internal/pdb_dump.h"

#include <fmt/printf.h>

#include <algorithm>

#include "trelk/h/pdb_archive_sys.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

namespace {

bool is_printable(char character) {
    return character >= ' ' && character <= '~';
}

std::string subscript(int32_t index) {
    return index >= 0 ? fmt::sprintf("[%d]", index) : "";
}

uintptr_t address_of(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

}  // namespace

std::unique_ptr<PDB_DUMP> PDB_DUMP::open(const std::string& path, PDB_BASE_SEGMENT& segment) {
    std::FILE* const file = FIO_FILE_SYSTEM::fopen(path.c_str(), "wN");
    return std::unique_ptr<PDB_DUMP>(file != nullptr ? new PDB_DUMP(file, segment) : nullptr);
}

void PDB_DUMP::push(const PDB_THUNK_INFO* context) {
    m_levels.push_back(current_level(context));
    m_segment.m_index = m_segment.m_outer_index = -1;
}

void PDB_DUMP::pop() {
    if (m_levels.empty()) {
        return;
    }
    m_segment.m_field_name = m_levels.back().field_name;
    m_segment.m_index = m_levels.back().index;
    m_segment.m_outer_index = m_levels.back().outer_index;
    m_levels.pop_back();
}

void PDB_DUMP::print(char value) {
    print_with_path(is_printable(value) ? fmt::sprintf("    '%1c'                     ", value)
                                        : fmt::sprintf("    %02X                      ", static_cast<uint8_t>(value)));
}

void PDB_DUMP::print(short value) {
    print_with_path(fmt::sprintf("    %04X                    ", static_cast<uint16_t>(value)));
}

void PDB_DUMP::print(int value) {
    print_with_path(fmt::sprintf("    %08X                ", static_cast<uint32_t>(value)));
}

void PDB_DUMP::print(long long value) {
    print_with_path(fmt::sprintf("    %016llX        ", static_cast<uint64_t>(value)));
}

void PDB_DUMP::print(float value) {
    print_with_path(fmt::sprintf("    %-15.7E         ", static_cast<double>(value)));
}

void PDB_DUMP::print(double value) {
    print_with_path(fmt::sprintf("    %-23.15E ", value));
}

void PDB_DUMP::print_flag(unsigned value) {
    print_with_path(fmt::sprintf("    %2X                      ", value));
}

void PDB_DUMP::print_value(uint64_t value, size_t bytes) {
    const auto character = static_cast<char>(value);
    if (bytes > 1) {
        print_with_path(fmt::sprintf("    %0*llX ", static_cast<int>(2 * bytes), value));
    } else if (is_printable(character)) {
        print_with_path(fmt::sprintf("    %02X '%1c'                  ", value, character));
    } else {
        print(character);
    }
}

void PDB_DUMP::print_field(uint64_t value, size_t bytes) {
    print_with_path(fmt::sprintf("    %0*llX ", static_cast<int>(2 * std::min(bytes, sizeof(uint32_t))), value));
}

void PDB_DUMP::print_reference(const void* pointer, int32_t word) {
    print_with_path(fmt::sprintf("   @%012llx %+10d ", address_of(pointer), word));
}

void PDB_DUMP::print_text(std::string_view text) {
    write(fmt::sprintf("    = \"%s\"\n", text.substr(0, text.find('\0'))));
}

void PDB_DUMP::print_object(const void* object, const PDB_THUNK_INFO& record) {
    write(fmt::sprintf("\n@%012llx: %s\n", address_of(object), record.m_name));
}

PDB_DUMP::LEVEL PDB_DUMP::current_level(const PDB_THUNK_INFO* context) const {
    return {m_segment.m_field_name, m_segment.m_index, m_segment.m_outer_index, context};
}

void PDB_DUMP::print_with_path(std::string line) {
    const auto append = [&line](const LEVEL& level, char end) {
        line += level.field_name != nullptr ? level.field_name : "";
        line += subscript(level.outer_index) + subscript(level.index) + end;
    };
    for (const LEVEL& level : m_levels) {
        append(level, '.');
    }
    append(current_level(nullptr), '\n');
    write(line);
}

// Flushed at once: the last line before a crash is the one that matters.
void PDB_DUMP::write(const std::string& text) {
    std::fputs(text.c_str(), m_file.get());
    std::fflush(m_file.get());
}
