#include "trelk/nuk/pdb/internal/pdb_file_lock.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "trelk/nuk/thr/thr_rw_sem.h"

namespace {

struct LOCK_ENTRY {
    uint32_t users = 0;  // holding the lock or waiting for it
    THR_READ_WRITE_SEMAPHORE lock;
};

std::mutex s_table_mutex;
std::unordered_map<PDB_FILE_LOCK::KEY, LOCK_ENTRY> s_table;

THR_READ_WRITE_SEMAPHORE& join(const PDB_FILE_LOCK::KEY& key) {
    const std::lock_guard guard(s_table_mutex);
    LOCK_ENTRY& entry = s_table[key];
    ++entry.users;
    return entry.lock;
}

void leave(const PDB_FILE_LOCK::KEY& key) {
    const std::lock_guard guard(s_table_mutex);
    if (--s_table[key].users == 0) {
        s_table.erase(key);
    }
}

}  // namespace

PDB_FILE_LOCK::PDB_FILE_LOCK(KEY key, bool writing) : m_key(std::move(key)), m_writing(writing), m_lock(join(m_key)) {
    m_writing ? m_lock.write_lock() : m_lock.read_lock();
}

PDB_FILE_LOCK::~PDB_FILE_LOCK() {
    m_writing ? m_lock.write_unlock() : m_lock.read_unlock();
    leave(m_key);
}
