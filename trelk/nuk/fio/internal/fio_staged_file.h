#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"

// A file that is written under a temporary name and takes its real one when it is complete. Until then, destroying
// the object removes it. Names are native; failure is null or false and sets errno.
class FIO_STAGED_FILE {
public:
    // The mode is subject to the umask.
    static std::unique_ptr<FIO_STAGED_FILE> create_beside(const std::string& target, mode_t mode);
    // For a device or a pipe, which has no content to protect: the bytes go straight to it.
    static std::unique_ptr<FIO_STAGED_FILE> open_in_place(const std::string& target);

    FIO_STAGED_FILE(std::string target, std::string temporary, OSI_DESCRIPTOR file);
    FIO_STAGED_FILE(const FIO_STAGED_FILE&) = delete;
    FIO_STAGED_FILE& operator=(const FIO_STAGED_FILE&) = delete;
    ~FIO_STAGED_FILE();

    int descriptor() const { return m_file.get(); }
    const std::string& target() const { return m_target; }
    const std::string& current_name() const { return m_temporary.empty() ? m_target : m_temporary; }

    // These two do what the user's rights and the file system allow; the file is never more open than its model.
    void adopt_owner(const struct stat& model);
    void adopt_permissions(const struct stat& model);
    [[nodiscard]] bool adopt_times(const struct stat& model);

    // Syncs, closes and renames. Without `replace` an existing target stays, and errno is EEXIST.
    [[nodiscard]] bool commit(bool replace);

private:
    std::string m_target;
    std::string m_temporary;  // empty when there is nothing to rename or remove
    OSI_DESCRIPTOR m_file;
};
