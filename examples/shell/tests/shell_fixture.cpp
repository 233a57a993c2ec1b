#include "examples/shell/tests/shell_fixture.h"

#include <filesystem>

#include "testing/files.h"

namespace fs = std::filesystem;
using namespace brenvox_testing;

namespace {

// A symbolic link would lead the libraries back to the tree that they were built in.
void link_or_copy(const fs::path& file, const fs::path& directory) {
    std::error_code failure;
    fs::create_hard_link(file, directory / file.filename(), failure);
    if (failure) {
        fs::copy(file, directory);
    }
}

}  // namespace

SHELL_FIXTURE::SHELL_FIXTURE() {
    const fs::path shell = staged_file("shell_example");
    const fs::path programs = m_root + "bin64";
    fs::create_directories(programs);
    link_or_copy(shell, programs);
    for (const fs::path& file : fs::directory_iterator(shell.parent_path())) {
        if (const std::string name = file.filename(); name.starts_with("libnuk_") || name.starts_with("libkiv_")) {
            link_or_copy(file, programs);
        }
    }

    // The packages of higher libraries stay behind, so that listings do not depend on what else has been built.
    fs::copy(shell.parent_path() / "../common", m_root + "common", fs::copy_options::recursive);
    const std::string init = m_root + "common/tcl/internal/init/";
    for (const std::string& name : list_directory(init)) {
        if (!name.starts_with("misc.") && !name.starts_with("help.")) {
            fs::remove(init + name);
        }
    }
}

void SHELL_FIXTURE::install(const std::string& name, const std::string& content) const {
    write_file(m_root + "common/" + name, content);
}

CHILD_RESULT SHELL_FIXTURE::run(const std::string& commands, const std::string& settings) const {
    return run_child({m_shell}, {.environment = {{"BRENVOX_INI_VARS", settings}}, .input = commands});
}

std::string SHELL_FIXTURE::output(const std::string& commands, const std::string& settings) const {
    const CHILD_RESULT result = run(commands, settings);
    EXPECT_EQ(result.exit_code, 0) << commands << ": " << result.err;
    return result.out;
}
