// Drives two copies of the gauge library in one process and says what each one sees.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "trelk/nuk/pdb/tests/programs/gauge.h"

class GAUGE_LIBRARY {
public:
    GAUGE_LIBRARY(const char* path, int mode) : m_handle(dlopen(path, mode)) {
        if (m_handle == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::exit(10);
        }
        write = reinterpret_cast<decltype(&gauge_write)>(dlsym(m_handle, "gauge_write"));
        read = reinterpret_cast<decltype(&gauge_read)>(dlsym(m_handle, "gauge_read"));
        record = reinterpret_cast<decltype(&gauge_record)>(dlsym(m_handle, "gauge_record"));
    }
    ~GAUGE_LIBRARY() { dlclose(m_handle); }

    GAUGE_LIBRARY(const GAUGE_LIBRARY&) = delete;
    GAUGE_LIBRARY& operator=(const GAUGE_LIBRARY&) = delete;

    // The number of records in the ring of this library's record.
    int records() const {
        int count = 1;
        for (const PDB_THUNK_INFO* other = record()->m_next; other != record(); other = other->m_next) {
            ++count;
        }
        return count;
    }

    decltype(&gauge_write) write;
    decltype(&gauge_read) read;
    decltype(&gauge_record) record;

private:
    void* m_handle;
};

// "a: 2 records, b: 2 records, one id", then a round trip each way.
inline void exchange_gauges(const GAUGE_LIBRARY& a, const GAUGE_LIBRARY& b) {
    const bool one_id = a.record()->m_class_id == b.record()->m_class_id && a.record() != b.record() &&
                        a.record()->m_name == b.record()->m_name;
    std::printf("a: %d records, b: %d records, %s\n", a.records(), b.records(), one_id ? "one id" : "two ids");
    a.write("a.odb", 7);
    std::printf("a wrote 7, b read %d\n", b.read("a.odb"));
    b.write("b.odb", 9);
    std::printf("b wrote 9, a read %d\n", a.read("b.odb"));
}
