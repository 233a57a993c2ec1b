#include "trelk/nuk/pdb/internal/pdb_segment_impl.h"

#include <algorithm>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"

namespace {

constexpr double MICROSECONDS_PER_SECOND = 1e6;

// A name that is too long for a path is left for the device to refuse.
std::string absolute_name(const std::string& name) {
    if (!FIO_PATH::is_path_length_within_operating_system_limits(name)) {
        return name;
    }
    FIO_PATH path(name);
    path.become_absolute();
    return path.access_fullpath().empty() ? FIO_FILE_SYSTEM::get_current_directory() + "/" + name : path.fullpath();
}

std::unique_ptr<PDB_PROFILER> make_profiler(const std::string& file_name, bool writing) {
    static const bool enabled = cfg_is_on("pdb_enable_profiler", false);
    return enabled ? std::make_unique<PDB_PROFILER>(file_name + (writing ? ".write" : ".read")) : nullptr;
}

PDB_FILE_LOCK::KEY lock_key(const PDB_ARCHIVE& archive, const std::string& file_name) {
    const void* const stream = archive.get_stream();
    return stream != nullptr ? PDB_FILE_LOCK::KEY(stream) : PDB_FILE_LOCK::KEY(file_name);
}

}  // namespace

PDB_SEGMENT_IMPL::PDB_SEGMENT_IMPL(PDB_ARCHIVE& archive, const char* name, const char* extension, bool writing)
    : PDB_BASE_SEGMENT(writing,
                       archive.get_stream() != nullptr ? "" : absolute_name(filename(archive, name, extension))),
      m_start_time(gen_get_usec_wallclock()),
      m_memory_at_start(MEM_MANAGER::current_total_memory()),
      m_profiler(make_profiler(m_file_name, writing)),
      m_lock(lock_key(archive, m_file_name), writing) {
    if (cfg_is_on("PDB_ASCII_DUMP", false)) {
        m_dump = PDB_DUMP::open(m_file_name + ".dmp", *this);
    }
}

void PDB_SEGMENT_IMPL::begin_dump_scope(const PDB_THUNK_INFO& record, void* /*object*/) {
    if (m_dump) {
        m_dump->push(&record);
    }
}

void PDB_SEGMENT_IMPL::end_dump_scope() {
    if (m_dump) {
        m_dump->pop();
    }
}

void PDB_SEGMENT_IMPL::begin_dump_subscope() {
    if (m_dump) {
        m_dump->push(m_dump->context());
    }
}

void PDB_SEGMENT_IMPL::end_dump_subscope() {
    end_dump_scope();
}

bool PDB_SEGMENT_IMPL::test_and_mark_part(uint64_t word) {
    const bool marked = std::ranges::find(m_marked_parts, word) != m_marked_parts.end();
    if (!marked) {
        m_marked_parts.push_back(word);
    }
    return marked;
}

PDB_USER_CLASS_INFO_BASE* PDB_SEGMENT_IMPL::get_user_class_info(const PDB_THUNK_INFO& record) {
    return m_classes.meet(record).user_info.get();
}

void PDB_SEGMENT_IMPL::set_user_class_info(const PDB_THUNK_INFO& record, PDB_USER_CLASS_INFO_BASE* info) {
    if (auto& attached = m_classes.meet(record).user_info; attached.get() != info) {
        attached.reset(info);
    }
}

bool PDB_SEGMENT_IMPL::xfr_text(const char* field_name, std::string& text) {
    m_field_name = field_name;
    char* characters = text.data();
    xfr_c_str(characters);
    if (m_is_reading && characters != nullptr) {
        text = std::unique_ptr<char[]>(characters).get();
        return true;
    }
    return m_is_writing;
}

void PDB_SEGMENT_IMPL::xfr_required_text(const char* field_name, std::string& text) {
    if (!xfr_text(field_name, text)) {
        throw_corrupt((std::string("Missing ") + field_name).c_str());
    }
}

void PDB_SEGMENT_IMPL::xfr_rest_of_header() {
    PDB_COMPRESSION_INFO& compression = m_header.m_compression_info;
    int32_t type = compression.type;
    xfr_named("HEADER: m_size_of_body", m_header.m_size_of_body);
    xfr_named("HEADER: m_end_of_body_pos", m_header.m_end_of_body_pos);
    xfr_named("HEADER: m_size_of_footer", m_header.m_size_of_footer);
    xfr_named("HEADER: m_compression_info.is_enabled", compression.is_enabled);
    xfr_named("HEADER: m_compression_info.type", type);
    xfr_named("HEADER: m_compression_info.chunk_size", compression.chunk_size);
    xfr_named("HEADER: m_compression_info.level", compression.level);
    xfr_required_text("HEADER: pdb_core_signature", m_header.m_core_signature);
    xfr_named(m_is_writing ? "HEADER: m_end_of_footer" : "HEADER: m_end_of_footer_pos", m_header.m_end_of_footer);
    xfr_named("HEADER: m_num_user_sections", m_header.m_num_user_sections);
    compression.type = static_cast<CLW_COMPRESSION_TYPE>(type);
}

void PDB_SEGMENT_IMPL::xfr_stored_class(PDB_STORED_CLASS& stored) {
    xfr_named("FOOTER: class_id", stored.class_id);
    xfr_named("FOOTER: class_size", stored.class_size);
    xfr_named("FOOTER: hash_value", stored.hash_value);
    xfr_named("FOOTER: number_of_instances", stored.number_of_instances);
    xfr_named("FOOTER: ptr_table_size", stored.ptr_table_size);
    xfr_required_text("FOOTER: class_name", stored.class_name);
}

void PDB_SEGMENT_IMPL::xfr_elements(void* first, const PDB_THUNK_INFO& record, uint32_t count) {
    for (uint32_t index = 0; index < count; ++index) {
        m_index = static_cast<int32_t>(index);
        record.serialize(*this, static_cast<std::byte*>(first) + index * record.m_size);
    }
    m_index = -1;
}

void PDB_SEGMENT_IMPL::xfr_queued_objects() {
    m_classes.drain(
        [this](PDB_SHARED_OBJECT object) {
            PDB_CLASS_ENTRY& entry = *object.dynamic_class;
            if (m_dump) {
                m_dump->print_object(object.address, *entry.record);
            }
            ++entry.number_of_instances;
            entry.record->serialize(*this, object.address);
            m_marked_parts.clear();
        },
        [this] { settle_references(); });
}

void PDB_SEGMENT_IMPL::report_statistics(const char* prefix, uint64_t plain_bytes, uint64_t stored_bytes) const {
    const double seconds = static_cast<double>(gen_get_usec_wallclock() - m_start_time) / MICROSECONDS_PER_SECOND;
    const std::string stored = std::to_string(stored_bytes);
    if (!m_header.m_compression_info.is_enabled) {
        pdb_debug("%s \"%s\": %s bytes in %1.3f seconds", prefix, m_file_name.c_str(), stored.c_str(), seconds);
        return;
    }
    const double ratio = stored_bytes != 0 ? static_cast<double>(plain_bytes) / static_cast<double>(stored_bytes) : 1.0;
    pdb_debug("%s \"%s\": %s bytes (%s compressed) in %1.3f seconds (%1.1fx compression)", prefix, m_file_name.c_str(),
              std::to_string(plain_bytes).c_str(), stored.c_str(), seconds, ratio);
}

void PDB_SEGMENT_IMPL::throw_invalid_pointer() const {
    const PDB_THUNK_INFO* const context = m_dump ? m_dump->context() : nullptr;
    if (context == nullptr) {
        throw_corrupt("Invalid pointer.");
    }
    const std::string field = m_field_name != nullptr ? m_field_name : "";
    throw_corrupt((std::string("Invalid pointer: ") + context->m_name + "::" + field).c_str());
}
