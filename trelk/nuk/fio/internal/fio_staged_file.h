#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"

// A file that is written aside and takes its real name when it is complete. Until then, destroying the object
// removes it. Where the file system allows, the file has no name at all while it is written, so that not even a
// killed process leaves it behind; elsewhere it has a temporary name beside the target. Names are native; failure
// is null or false and sets errno.
class FIO_STAGED_FILE {
public:
    // The mode is subject to the umask.
    static std::unique_ptr<FIO_STAGED_FILE> create_beside(const std::string& target, mode_t mode);

    // With an empty temporary name the file is either the target itself or, when `anonymous`, nameless.
    FIO_STAGED_FILE(std::string target, std::string temporary, OSI_DESCRIPTOR file, bool anonymous = false);
    FIO_STAGED_FILE(const FIO_STAGED_FILE&) = delete;
    FIO_STAGED_FILE& operator=(const FIO_STAGED_FILE&) = delete;
    ~FIO_STAGED_FILE();

    int descriptor() const { return m_file.get(); }
    const std::string& target() const { return m_target; }
    // A name by which this process reaches the file while the object lives.
    std::string current_name() const;

    // These two do what the user's rights and the file system allow; the file is never more open than its model.
    void adopt_owner(const struct stat& model);
    void adopt_permissions(const struct stat& model);
    [[nodiscard]] bool adopt_times(const struct stat& model);

    // Syncs, closes and renames. Without `replace` an existing target stays, and errno is EEXIST.
    [[nodiscard]] bool commit(bool replace);

private:
    bool name_anonymous_file(bool replace);

    std::string m_target;
    std::string m_temporary;  // empty when there is nothing to rename or remove
    OSI_DESCRIPTOR m_file;
    bool m_anonymous;  // until commit gives the file a name
};
