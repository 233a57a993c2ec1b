#include "trelk/nuk/pdb/pdb_thunk_info.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/mem/mem_chunk_alloc.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/pdb/internal/pdb_registry.h"
#include "trelk/nuk/thr/thr_rw_sem.h"

namespace {

constexpr uint64_t CHUNK_ALIGNMENT = 8;

// Lock order: the mutex, which serialises registrations, then the lock, which segments hold for reading.
std::mutex s_registry_mutex;
THR_READ_WRITE_SEMAPHORE s_registry_lock;
std::map<std::string_view, PDB_THUNK_INFO*> s_name_map;  // one record of each ring, under the ring's own name
std::vector<uint32_t> s_free_class_ids;

// A second read lock of one thread would wait behind a registration that waits for the first.
thread_local int s_holds_of_this_thread = 0;

uint32_t take_class_id() {
    if (s_free_class_ids.empty()) {
        return PDB_THUNK_INFO::s_number_of_classes++;
    }
    const uint32_t id = s_free_class_ids.back();
    s_free_class_ids.pop_back();
    return id;
}

// Takes the record out of the name map, if it stands there, in favour of another of its ring.
void withdraw_from_name_map(const PDB_THUNK_INFO& record) {
    const auto entry = s_name_map.find(record.m_name);
    if (entry == s_name_map.end() || entry->second != &record) {
        return;
    }
    // A thread with a segment of its own open, such as one that unloads a library in the middle of a write, would
    // wait for itself.
    std::optional<THR_SCOPED_WRITE_LOCK> lock;
    if (s_holds_of_this_thread == 0) {
        lock.emplace(s_registry_lock);
    }
    if (record.m_next != &record) {
        entry->second = record.m_prev;
        return;
    }
    s_free_class_ids.push_back(record.m_class_id);
    s_name_map.erase(entry);
    delete[] record.m_name;
}

void* chunk_memory(MEM_UTILS_CHUNK_ALLOC& chunks, uint64_t bytes) {
    void* const memory = chunks.chunk_try_malloc(bytes, CHUNK_ALIGNMENT);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

[[noreturn]] void report_abstract(const PDB_THUNK_INFO& record, const char* text) {
    err_report_internal_error(text, record.m_subsystem, record.m_file, record.m_line);
}

}  // namespace

uint32_t PDB_THUNK_INFO::s_number_of_classes = 0;
uint64_t PDB_THUNK_INFO::s_largest_class_size = 0;
const PDB_THUNK_INFO* PDB_THUNK_INFO::s_thunk_info_list = nullptr;

// A thread's holds are counted, and only the first and the last touch the lock, which the thread-safety analysis cannot
// follow.
void pdb_hold_registry() BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (s_holds_of_this_thread++ == 0) {
        s_registry_lock.read_lock();
    }
}

void pdb_release_registry() BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (--s_holds_of_this_thread == 0) {
        s_registry_lock.read_unlock();
    }
}

PDB_THUNK_INFO::PDB_THUNK_INFO(const PDB_THUNK_INFO* root, uint32_t signature, RAW_MALLOC_FUNC raw_malloc,
                               ALLOCATE_FUNC allocate, ALLOCATE_ARRAY_FUNC allocate_array, OBJECT_FUNC construct,
                               OBJECT_FUNC destruct, SERIALIZE_FUNC serialize, VIRTUAL_THUNK_FUNC virtual_thunk,
                               THIS_PTR_FUNC this_ptr, bool chunk_allocated, bool is_polymorphic,
                               const std::type_info& type, uint64_t size, const char* subsystem, const char* file,
                               int line)
    : m_root(root),
      m_signature(signature),
      m_raw_malloc(raw_malloc),
      m_allocate(allocate),
      m_allocate_array(allocate_array),
      m_construct(construct),
      m_destruct(destruct),
      m_serialize(serialize),
      m_virtual_thunk(virtual_thunk),
      m_this_ptr(this_ptr),
      m_chunk_allocated(chunk_allocated),
      m_is_polymorphic(is_polymorphic),
      m_type_info(&type),
      m_size(size),
      m_subsystem(subsystem),
      m_file(file),
      m_line(line) {
    register_class_thunk();
}

PDB_THUNK_INFO::~PDB_THUNK_INFO() {
    // While the process ends, other threads may still write or read segments of this class, and open segments may
    // never close: the record stays as it is, and its memory stays valid until the process is gone.
    if (err_get_in_code_exit()) {
        return;
    }
    if (--m_use_count != 0) {
        return;
    }
    const std::lock_guard lock(s_registry_mutex);
    withdraw_from_name_map(*this);
    m_next->m_prev = m_prev;
    m_prev->m_next = m_next;
    m_prev = m_next = nullptr;
    m_name = nullptr;
    m_class_id = 0;
}

void PDB_THUNK_INFO::register_class_thunk() {
    const std::lock_guard lock(s_registry_mutex);
    std::unique_ptr<char[]> name(alloc_type_name(*m_type_info));
    if (const auto entry = s_name_map.find(name.get()); entry != s_name_map.end()) {
        PDB_THUNK_INFO& first = *entry->second;
        m_class_id = first.m_class_id;
        m_name = first.m_name;
        m_prev = &first;
        m_next = first.m_next;
        m_prev->m_next = m_next->m_prev = this;
        return;
    }
    const THR_SCOPED_WRITE_LOCK no_segments(s_registry_lock);
    m_class_id = take_class_id();
    m_name = name.release();
    m_prev = m_next = this;
    s_name_map.emplace(m_name, this);
    s_largest_class_size = std::max(s_largest_class_size, m_size);
}

const PDB_THUNK_INFO* PDB_THUNK_INFO::find(const char* name) {
    const auto entry = s_name_map.find(name);
    return entry != s_name_map.end() ? entry->second : nullptr;
}

bool PDB_THUNK_INFO::is_abstract() const {
    return m_allocate == refuse_object;
}

void* PDB_THUNK_INFO::allocate_bytes(const PDB_THUNK_INFO& /*record*/, uint32_t bytes) {
    void* memory = std::calloc(1, std::max(bytes, 1U));
    if (memory == nullptr) {
        mem_out_of_memory();
    }
    return memory;
}

// A reader asks for what a file names, so running out is the file's fault, thrown as a heap's refusal is.
void* PDB_THUNK_INFO::allocate_object(const PDB_THUNK_INFO& record, MEM_UTILS_CHUNK_ALLOC* chunks) {
    if (chunks != nullptr) {
        return chunk_memory(*chunks, record.m_size);
    }
    return std::memset(::operator new(record.m_size), 0, record.m_size);
}

void* PDB_THUNK_INFO::allocate_chunk_array(const PDB_THUNK_INFO& record, uint32_t count,
                                           MEM_UTILS_CHUNK_ALLOC* chunks) {
    if (chunks == nullptr || !chunks->chunk_allocation_is_enabled()) {
        return nullptr;
    }
    if (record.m_size > (UINT64_MAX - sizeof(uint64_t)) / std::max(count, 1U)) {
        throw std::bad_alloc();
    }
    void* block = chunk_memory(*chunks, sizeof(uint64_t) + count * record.m_size);
    auto* const elements = reinterpret_cast<std::byte*>(::new (block) uint64_t(count) + 1);
    for (uint32_t index = 0; index < count; ++index) {
        record.construct(elements + index * record.m_size);
    }
    return elements;
}

void* PDB_THUNK_INFO::refuse_object(const PDB_THUNK_INFO& record, MEM_UTILS_CHUNK_ALLOC* /*chunks*/) {
    report_abstract(record, "Class was declared abstract, but it is not.\n");
}

void* PDB_THUNK_INFO::refuse_array(const PDB_THUNK_INFO& record, uint32_t /*count*/,
                                   MEM_UTILS_CHUNK_ALLOC* /*chunks*/) {
    report_abstract(record, "Class was declared abstract, but it is not 2.\n");
}

void PDB_THUNK_INFO::refuse_construction(const PDB_THUNK_INFO& record) {
    report_abstract(record, "Class was declared abstract, but it is not 3.\n");
}
