// The reader's work before the first object: the header and the class table.

#include <cstdarg>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_segment_reader.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

// The version number, the header's id and a reserved word.
constexpr uint64_t LEAD_SIZE = 10;
constexpr int32_t FIRST_VERSION_WITH_RESERVED_HALF_WORD = 14;

// Does nothing without a file.
__attribute__((format(printf, 2, 3))) void print(std::FILE* file, const char* format, ...) {
    if (file != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(file, format, arguments);
        va_end(arguments);
    }
}

void print_class(std::FILE* file, const PDB_STORED_CLASS& stored) {
    print(file, "%7d   %08x  %9d %9d  %9d  %s\n", stored.class_id, stored.hash_value, stored.number_of_instances,
          std::max(stored.ptr_table_size, 1U) - 1, stored.class_size, stored.class_name.c_str());
}

}  // namespace

void PDB_SEGMENT_READER::open_body() {
    read_header(nullptr, "Truncated file", "Bad header ID");
    check_core_signature(nullptr);
    read_class_table(nullptr, m_header.m_version_string);
    m_sections.set_section(m_header.m_end_of_header_pos, m_header.m_end_of_body_pos, m_header.m_size_of_body);
    m_field_name = nullptr;
}

void PDB_SEGMENT_READER::check_headers(std::FILE* dump_file, bool classes) {
    profile(PDB_PROFILER::DESERIALISATION);
    read_header(dump_file, "Truncated File", "Corrupt File");
    if (dump_file != nullptr) {
        print_header(dump_file);
    }
    if (classes) {
        check_core_signature(dump_file);
        read_class_table(dump_file, ver_get_full_version(true));
    }
}

void PDB_SEGMENT_READER::read_header(std::FILE* dump_file, const char* if_unfinished, const char* if_foreign) {
    int32_t version_number = 0;
    int16_t header_id = 0;
    uint32_t unused = 0;
    m_sections.set_section(0, LEAD_SIZE, LEAD_SIZE);
    xfr_named("HEADER: version_number", version_number);
    print(dump_file, "Database version number:   %d\n", version_number);
    xfr_named("HEADER: header_id", header_id);
    if (header_id != PDB_HEADER_COMPLETE) {
        const char* const reason = header_id == PDB_HEADER_UNFINISHED ? if_unfinished : if_foreign;
        print(dump_file, "=== %s ===\n=== EXPECTED: 0x%x ====\n=== ACTUAL  : 0x%x ====\n", reason, PDB_HEADER_COMPLETE,
              header_id);
        throw_corrupt(reason);
    }
    xfr_named("HEADER: (UNUSED)", unused);
    read_header_size(version_number, LEAD_SIZE);

    xfr_required_text("HEADER: version_string", m_header.m_version_string);
    print(dump_file, "Build Version: \"%s\"\n", m_header.m_version_string.c_str());
    if (version_number != PDB_FORMAT_VERSION) {
        print(dump_file, "=== Incompatible Brenvox Database ====\n");
        pdb_throw<PDB_OLD_VERSION_ERRC>(m_file_name, m_header.m_version_string);
    }
    xfr_rest_of_header();
    require(m_header.m_end_of_header_pos <= m_header.m_end_of_body_pos &&
                m_header.m_end_of_body_pos <= m_header.m_end_of_footer,
            "Bad section positions");
    const PDB_COMPRESSION_INFO& compression = m_header.m_compression_info;
    if (compression.is_enabled && !compression.uses_blocks() && !compression.uses_stream()) {
        throw_corrupt(("Encounter invalid compression type: " + std::to_string(compression.type)).c_str());
    }
}

// Leaves the rest of the header as the current section.
void PDB_SEGMENT_READER::read_header_size(int32_t version_number, uint64_t position) {
    const bool has_reserved = version_number >= FIRST_VERSION_WITH_RESERVED_HALF_WORD;
    const uint64_t size = (has_reserved ? 3 : 2) * sizeof(uint16_t);
    m_sections.set_section(position, position + size, size);
    if (uint16_t unused = 0; has_reserved) {
        xfr_named("HEADER: (UNUSED)", unused);
    }
    xfr_named("HEADER: m_size_of_header", m_header.m_size_of_header);
    xfr_named("HEADER: m_end_of_header_pos", m_header.m_end_of_header_pos);
    position += size;
    require(m_header.m_end_of_header_pos >= position, "Bad section positions");
    m_sections.set_section(position, m_header.m_end_of_header_pos, m_header.m_end_of_header_pos - position);
}

void PDB_SEGMENT_READER::print_header(std::FILE* dump_file) const {
    const PDB_COMPRESSION_INFO& compression = m_header.m_compression_info;
    print(dump_file, "PDB Core Signature: %s\n", m_header.m_core_signature.c_str());
    print(dump_file, "Compression enabled: %s\n", compression.is_enabled ? "true" : "false");
    if (!compression.is_enabled) {
        return;
    }
    print(dump_file, "Compression algorithm: %s\n", clw_compression_type_debug_name(compression.type));
    print(dump_file, "Compression level: %d\n", compression.level);
    if (compression.uses_blocks()) {
        print(dump_file, "Compression chunk size: %u\n", compression.chunk_size);
    }
}

void PDB_SEGMENT_READER::check_core_signature(std::FILE* dump_file) const {
    static const bool disabled = cfg_is_on("pdb_disable_core_signature_check", false);
    if (!disabled && m_header.m_core_signature != PDB_CORE_SIGNATURE) {
        print(dump_file, "=== Incompatible PDB Core Signature ====\n=== EXPECTED: %s ====\n=== ACTUAL  : %s ====\n",
              PDB_CORE_SIGNATURE, m_header.m_core_signature.c_str());
        pdb_throw<PDB_CORE_SIGNATURE_MISMATCH_ERRC>(PDB_CORE_SIGNATURE, m_header.m_core_signature);
    }
}

void PDB_SEGMENT_READER::read_class_table(std::FILE* dump_file, const std::string& version) {
    if (m_header.m_compression_info.is_enabled) {
        m_sections.start_decompression(m_header);
    }
    m_sections.set_section(m_header.m_end_of_body_pos, m_header.m_end_of_footer, m_header.m_size_of_footer);

    uint16_t number_of_classes = 0;
    xfr_named("FOOTER: number_of_classes", number_of_classes);
    std::string root_type_name;  // not kept: the root transfer sets it again
    const bool has_root_type = xfr_text("FOOTER: m_root_type_name", root_type_name);
    print(dump_file, "Number of classes = %d\n", number_of_classes);
    if (has_root_type) {
        print(dump_file, "Root type = %s\n", root_type_name.c_str());
    }
    print(dump_file, "\n=================================Classes=======================================\n");
    print(dump_file, "ClassID  HashValue  Instances  Pointers  ClassSize  ClassName\n");

    for (uint32_t id = 1; id <= number_of_classes; ++id) {
        PDB_STORED_CLASS stored;
        xfr_stored_class(stored);
        if (dump_file != nullptr) {
            print_class(dump_file, stored);
            continue;
        }
        PDB_CLASS_ENTRY& entry = m_classes.meet(match_class(stored, version));
        require(stored.class_id <= m_classes.size(), "class_id >= 0 && class_id <= m_number_of_db_classes");
        require(entry.index == id, "class_info->m_class_id == id");
        entry.ptr_table_size = stored.ptr_table_size;
    }
    m_number_of_db_classes = m_classes.size();
    require(dump_file != nullptr || number_of_classes == m_number_of_db_classes,
            "dump_file != NULL || number_of_db_classes == m_number_of_db_classes");
    reserve_queues();
}

// The queues take the objects that the class table promises, as far as the body can refer to them: each object is
// queued by a reference of four bytes at least. Room that is not used is never touched, and a claim that cannot be
// met only leaves a queue to grow as it goes.
void PDB_SEGMENT_READER::reserve_queues() {
    for (uint16_t index = 1; index <= m_classes.size(); ++index) {
        if (PDB_CLASS_ENTRY& entry = m_classes.at(index); entry.root == &entry && entry.ptr_table_size > 1) {
            const uint64_t objects = std::min<uint64_t>(entry.ptr_table_size - 1, m_header.m_size_of_body / 4);
            try {
                entry.objects.reserve(static_cast<size_t>(objects));
            } catch (const std::exception&) {
            }
        }
    }
}

const PDB_THUNK_INFO& PDB_SEGMENT_READER::match_class(const PDB_STORED_CLASS& stored,
                                                      const std::string& version) const {
    static const bool signature_is_ignored = cfg_is_on("pdb_disable_class_signature_check", false);
    const PDB_THUNK_INFO* const record = PDB_THUNK_INFO::find(stored.class_name.c_str());
    if (record != nullptr && record->m_signature == stored.hash_value) {
        return *record;
    }
    if (gen_stricmp(version.c_str(), ver_get_full_version(true).c_str()) != 0) {
        pdb_throw<PDB_OLD_VERSION_ERRC>(m_file_name, version);
    }
    if (record == nullptr) {
        const std::string reason = "Incompatible database version: '" + m_file_name + "'\n    Created by: Brenvox " +
                                   version + "\n    Unrecognized class: '" + stored.class_name + "'";
        throw_corrupt(reason.c_str());
    }
    if (!signature_is_ignored) {
        pdb_throw<PDB_CLASS_SIGNATURE_MISMATCH_ERRC>(std::to_string(record->m_signature),
                                                     std::to_string(static_cast<int32_t>(stored.hash_value)));
    }
    return *record;
}
