// Puts the user's preferences back as a test found them. Only tests that link nuk_cfg_ini may include this.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

namespace brenvox_testing {

// The user's preferences, in memory and in their file, which a write of the test would otherwise leave to the tests
// after it and to the programs that they start. At the end the file gets back its old bytes (or goes, if there was
// none), and the store is dropped, so that the next lookup loads it from there as at the start.
class SAVED_PREFERENCES {
public:
    SAVED_PREFERENCES() : m_file(preference_file()) {
        if (file_exists(m_file)) {
            m_content = read_file(m_file);
        }
    }

    ~SAVED_PREFERENCES() {
        cfg_write_and_close_user_ini_file();
        if (m_content) {
            write_file(m_file, *m_content);
        } else {
            std::error_code ignored;
            std::filesystem::remove(m_file, ignored);
        }
    }

    SAVED_PREFERENCES(const SAVED_PREFERENCES&) = delete;
    SAVED_PREFERENCES& operator=(const SAVED_PREFERENCES&) = delete;

private:
    // Where the store keeps its file: the directory that BRENVOX2_INI names, else the user's home.
    static std::string preference_file() {
        std::error_code failed;
        const char* chosen = std::getenv("BRENVOX2_INI");
        if (chosen != nullptr && std::filesystem::is_directory(chosen, failed)) {
            return (std::filesystem::path(chosen) / "brenvox2.ini").string();
        }
        for (const char* variable : {"USERPROFILE", "HOME"}) {
            if (const char* home = std::getenv(variable); home != nullptr && *home != '\0') {
                return (std::filesystem::path(home) / "brenvox2.ini").string();
            }
        }
        return "/brenvox2.ini";
    }

    std::string m_file;
    std::optional<std::string> m_content;
};

}  // namespace brenvox_testing
