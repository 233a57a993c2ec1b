#pragma once

#include <gmock/gmock.h>

#include <string>

#include "testing/child_process.h"
#include "testing/scratch_directory.h"

// The shell in an installation of its own, moved to an awkward path, whose Tcl files a test may change.
class SHELL_FIXTURE : public testing::Test {
protected:
    SHELL_FIXTURE();

    // Writes a file, named from the installation's common directory.
    void install(const std::string& name, const std::string& content) const;

    // Feeds the commands to the shell, with settings such as "a=on;b=on".
    brenvox_testing::CHILD_RESULT run(const std::string& commands, const std::string& settings = {}) const;

    // The output of commands that must succeed.
    std::string output(const std::string& commands, const std::string& settings = {}) const;

    const brenvox_testing::SCRATCH_DIRECTORY m_scratch;
    const std::string m_root = m_scratch / "a blank ö/";
    const std::string m_shell = m_root + "bin64/shell_example";
};
