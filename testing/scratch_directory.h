#pragma once

#include <string>
#include <string_view>

namespace brenvox_testing {

// A new, empty directory that is removed, with all it holds, when the object dies.
// Every test already starts in an empty directory; this is for those that need another, or an absolute name.
class SCRATCH_DIRECTORY {
public:
    SCRATCH_DIRECTORY();
    ~SCRATCH_DIRECTORY();
    SCRATCH_DIRECTORY(const SCRATCH_DIRECTORY&) = delete;
    SCRATCH_DIRECTORY& operator=(const SCRATCH_DIRECTORY&) = delete;

    // Absolute, free of symbolic links, without a closing '/'.
    const std::string& path() const { return m_path; }

    // The absolute name of an entry, which need not exist.
    std::string operator/(std::string_view name) const { return m_path + '/' + std::string(name); }

private:
    std::string m_path;
};

}  // namespace brenvox_testing
