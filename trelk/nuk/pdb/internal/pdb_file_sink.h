#pragma once

#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/pdb/internal/pdb_write_device.h"

// Writes to a work file beside the target, which takes the target's name only once it is complete and on disk. Where
// the file system allows, the work file has no name until then, so that a killed writer leaves nothing behind.
class PDB_FILE_SINK final : public PDB_SINK {
public:
    explicit PDB_FILE_SINK(std::string target);
    ~PDB_FILE_SINK() override;

    void write(std::span<const std::byte> bytes) override;
    void seek(uint64_t position) override;
    // When only the rename fails, the work file is left for the user to rescue.
    void finalise() override;

private:
    void prepare_directory() const;
    void choose_work_path();
    void open_work_file();
    void open_named_work_file();
    void name_work_file();
    void remove_work_file() const;
    const OSI_DESCRIPTOR& file() const;
    [[noreturn]] void throw_errno() const;

    const std::string m_target;
    const std::string m_directory;
    std::string m_work_path;
    OSI_DESCRIPTOR m_file;
    bool m_keep_work_file = false;
    bool m_anonymous = false;  // the work file has no name yet
};
