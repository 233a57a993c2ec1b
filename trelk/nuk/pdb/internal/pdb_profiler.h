#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Records where the time of one segment goes, and writes it as a JSON array of trace events when it is destroyed.
// Trouble with that file only reaches the debug output.
class PDB_PROFILER {
public:
    enum EVENT_TYPE : uint32_t {
        INITIALISATION,
        SERIALISATION,
        DESERIALISATION,
        COMPRESSION,
        DECOMPRESSION,
        IO_WRITE,
        IO_READ,
        IO_OTHER,
        SYNCHRONISATION,
        FINALISATION,
    };

    explicit PDB_PROFILER(const std::string& base_name);
    ~PDB_PROFILER();

    // Ends the current event of the thread entry and starts the next.
    void switch_event(EVENT_TYPE type, unsigned tid);

private:
    using CLOCK = std::chrono::steady_clock;

    struct EVENT {
        int64_t microseconds;
        EVENT_TYPE type;
    };
    struct THREAD_ENTRY {
        std::vector<EVENT> events;  // the last one is still running
        CLOCK::time_point last_switch;

        int64_t elapsed_microseconds() const;
    };

    std::string trace() const;

    std::vector<THREAD_ENTRY> m_thread_entries;
    std::string m_file_name;
    bool m_disabled = false;
};

// Does nothing without a profiler.
inline void pdb_profile(PDB_PROFILER* profiler, PDB_PROFILER::EVENT_TYPE type) {
    if (profiler != nullptr) {
        profiler->switch_event(type, 0);
    }
}
