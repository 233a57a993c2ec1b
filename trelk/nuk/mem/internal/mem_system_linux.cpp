#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr std::uint64_t KIB = 1024;

// A file of "Name:   123 kB" lines, read onto the stack.
class COUNTER_FILE {
public:
    explicit COUNTER_FILE(const char* path) {
        const OSI_DESCRIPTOR file(open(path, O_RDONLY | O_CLOEXEC));
        while (file && m_size < sizeof m_text) {
            const ssize_t count = TEMP_FAILURE_RETRY(read(file.get(), m_text + m_size, sizeof m_text - m_size));
            if (count <= 0) {
                break;
            }
            m_size += static_cast<std::size_t>(count);
        }
    }

    bool is_read() const { return m_size != 0; }

    // 0 when there is no such line.
    std::uint64_t bytes(std::string_view label) const {
        const std::string_view text(m_text, m_size);
        std::size_t at = text.find(label);
        while (at != std::string_view::npos && at != 0 && text[at - 1] != '\n') {
            at = text.find(label, at + 1);
        }
        at = text.find_first_of("0123456789", at);
        std::uint64_t kib = 0;
        std::from_chars(m_text + std::min(at, m_size), m_text + m_size, kib);
        return kib * KIB;
    }

private:
    char m_text[8192];
    std::size_t m_size = 0;
};

int note_tcmalloc_path(dl_phdr_info* object, std::size_t, void* path) {
    if (std::strstr(object->dlpi_name, "libtcmalloc_minimal.so") == nullptr) {
        return 0;
    }
    *static_cast<const char**>(path) = object->dlpi_name;
    return 1;
}

// Opening the mapped library also runs its initialisers if they have not run yet. That is wanted: until then it
// disowns its blocks, and the allocations of the libraries that load before it would be missed.
void* open_mapped_tcmalloc() {
    const char* path = nullptr;
    dl_iterate_phdr(note_tcmalloc_path, &path);
    return path != nullptr ? dlopen(path, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
}

}  // namespace

std::optional<MEM_PROCESS_COUNTERS> mem_read_process_counters(std::optional<int> process_id) {
    char path[32] = "/proc/self/status";
    if (process_id) {
        std::snprintf(path, sizeof path, "/proc/%d/status", *process_id);
    }
    const COUNTER_FILE file(path);
    if (!file.is_read()) {
        return std::nullopt;
    }
    return MEM_PROCESS_COUNTERS{file.bytes("VmSize:"), file.bytes("VmPeak:"), file.bytes("VmRSS:"),
                                file.bytes("VmHWM:")};
}

std::uint64_t mem_read_page_fault_count() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt);
}

MEM_SYSTEM_COUNTERS mem_read_system_counters() {
    const COUNTER_FILE file("/proc/meminfo");
    return {file.bytes("Committed_AS:"), file.bytes("MemTotal:") - file.bytes("MemAvailable:")};
}

void* mem_map_pages(std::size_t size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages != MAP_FAILED ? pages : nullptr;
}

void mem_unmap_pages(void* pages, std::size_t size) {
    munmap(pages, size);
}

std::size_t mem_heap_block_size(void* block) {
    return malloc_usable_size(block);
}

void mem_write_to_standard_output(std::string_view text) {
    // Inside an allocator hook this thread may hold what the stream's owner waits for, so the wait is bounded.
    constexpr int LOCK_ATTEMPTS = 1000;
    bool locked = false;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS && !(locked = ftrylockfile(stdout) == 0); ++attempt) {
        sched_yield();
    }
    if (locked) {
        fflush_unlocked(stdout);
    }
    osi_write_all(STDOUT_FILENO, text);
    if (locked) {
        funlockfile(stdout);
    }
}

void* mem_find_tcmalloc_entry(const char* name) {
    static void* const library = open_mapped_tcmalloc();
    return library != nullptr ? dlsym(library, name) : nullptr;
}

std::string mem_executable_stem() {
    return std::filesystem::path(thr_get_executable_path()).stem();
}
