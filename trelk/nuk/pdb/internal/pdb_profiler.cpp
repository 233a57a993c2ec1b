#include "trelk/nuk/pdb/internal/pdb_profiler.h"

#include <fmt/printf.h>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_open_flags.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"

namespace {

constexpr size_t EXPECTED_EVENTS = 2000;

constexpr const char* EVENT_NAMES[] = {
    "Initialisation",
    "Processing: Serialisation",
    "Processing: Deserialisation",
    "Processing: Compression",
    "Processing: Decompression",
    "IO: Write",
    "IO: Read",
    "IO: Other",
    "Synchronisation",
    "Finalisation",
};

void append_record(std::string& text, PDB_PROFILER::EVENT_TYPE type, char phase, unsigned tid, uint64_t time) {
    PDB_CHECK_TEXT(type < std::size(EVENT_NAMES), "PDB_PROFILER::EVENT_TYPE not recognised");
    text += fmt::sprintf(R"(%c{"name":"%s","ph":"%c","pid":1,"tid":%u,"ts":%llu})", text.empty() ? '[' : ',',
                         EVENT_NAMES[type], phase, tid, time);
}

void write_trace(const char* path, const std::string& text) {
    constexpr int FLAGS = OSI_O_WRONLY | OSI_O_CREAT | OSI_O_TRUNC | OSI_O_BINARY | OSI_O_NOINHERIT;
    pdb_debug("Writing PDB profiles to \"%s\"", path);
    OSI_DESCRIPTOR file(FIO_FILE_SYSTEM::open(path, FLAGS, S_IRUSR | S_IWUSR));
    if (!file) {
        pdb_debug("Failed to open PDB profiling dump file \"%s\"", path);
        return;
    }
    if (!osi_write_all(file.get(), text)) {
        pdb_debug("Failed to write PDB profiling dump to \"%s\"", path);
    }
    if (!osi_close(file)) {
        pdb_debug("Failed to close PDB profiling dump file \"%s\"", path);
    }
}

}  // namespace

int64_t PDB_PROFILER::THREAD_ENTRY::elapsed_microseconds() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(CLOCK::now() - last_switch).count();
}

PDB_PROFILER::PDB_PROFILER(const std::string& base_name) : m_thread_entries(1), m_file_name(base_name + ".profile") {
    THREAD_ENTRY& entry = m_thread_entries.front();
    entry.events.reserve(EXPECTED_EVENTS);
    entry.events.push_back({0, INITIALISATION});
    entry.last_switch = CLOCK::now();
}

PDB_PROFILER::~PDB_PROFILER() {
    for (THREAD_ENTRY& entry : m_thread_entries) {
        entry.events.back().microseconds = entry.elapsed_microseconds();
    }
    write_trace(m_file_name.c_str(), trace());
}

void PDB_PROFILER::switch_event(EVENT_TYPE type, unsigned tid) {
    PDB_CHECK(tid < m_thread_entries.size());
    if (m_disabled) {
        return;
    }
    THREAD_ENTRY& entry = m_thread_entries[tid];
    entry.events.back().microseconds = entry.elapsed_microseconds();
    m_disabled = true;  // stays so if there is no memory for the event
    entry.events.push_back({0, type});
    m_disabled = false;
    entry.last_switch = CLOCK::now();
}

std::string PDB_PROFILER::trace() const {
    std::string text;
    uint64_t time = 0;
    for (unsigned tid = 0; tid < m_thread_entries.size(); ++tid) {
        for (const EVENT& event : m_thread_entries[tid].events) {
            if (event.microseconds != 0) {
                append_record(text, event.type, 'B', tid, time);
                time += event.microseconds;
                append_record(text, event.type, 'E', tid, time);
            }
        }
    }
    return text.empty() ? "[]" : text + "]";
}
