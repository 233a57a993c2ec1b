#pragma once

#include <string>
#include <variant>

class THR_READ_WRITE_SEMAPHORE;

// Lets either one writer or any number of readers of this process at a segment. A waiting writer keeps new readers out.
class PDB_FILE_LOCK {
public:
    // The absolute name of a file, or the address of a stream.
    using KEY = std::variant<std::string, const void*>;

    PDB_FILE_LOCK(KEY key, bool writing);
    ~PDB_FILE_LOCK();

    PDB_FILE_LOCK(const PDB_FILE_LOCK&) = delete;
    PDB_FILE_LOCK& operator=(const PDB_FILE_LOCK&) = delete;

private:
    const KEY m_key;
    const bool m_writing;
    THR_READ_WRITE_SEMAPHORE& m_lock;
};
