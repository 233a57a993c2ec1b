#pragma once

#include <memory>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"

// What the read and the write device share: they own one end, a file or a stream, which finalise commits once and
// then lets go of. Work on an end that is gone is an internal error with the text that the device gives.
template <class END>
class PDB_DEVICE {
public:
    // It is an internal error not to have finalised the device, except on the way of an exception.
    ~PDB_DEVICE() {
        const bool finalised = m_end == nullptr;
        m_end.reset();
        pdb_check_device_exit(finalised);
    }

    // A second call does nothing.
    void finalise() {
        if (const std::unique_ptr<END> last_use = std::move(m_end)) {
            last_use->finalise();
        }
    }

protected:
    PDB_DEVICE(std::unique_ptr<END> end, const char* finalised_text)
        : m_end(std::move(end)), m_finalised_text(finalised_text) {}

    END& end() {
        PDB_CHECK_TEXT(m_end != nullptr, m_finalised_text);
        return *m_end;
    }

private:
    std::unique_ptr<END> m_end;  // null once finalised
    const char* m_finalised_text;
};
