// Puts back, as a test found them, the user's preferences and the program's INI variables that it changes. Only tests
// that link nuk_cfg_ini may include this.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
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

// The texts of INI variables, in memory. An unset variable goes back to an empty text, which has no reading, so that
// its default counts again. A variable that a library reads once keeps what it read: a test that needs another
// value of such a one runs in a fresh process (fresh_process.h).
class SAVED_INI_VALUES {
public:
    explicit SAVED_INI_VALUES(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            m_values.push_back({name, cfg_get_value(name)});
        }
    }

    ~SAVED_INI_VALUES() {
        for (const auto& [name, value] : m_values) {
            cfg_set_value(name, value);
        }
    }

    SAVED_INI_VALUES(const SAVED_INI_VALUES&) = delete;
    SAVED_INI_VALUES& operator=(const SAVED_INI_VALUES&) = delete;

private:
    struct VALUE {
        std::string name;
        std::string value;
    };
    std::vector<VALUE> m_values;
};

}  // namespace brenvox_testing
