// Only tests that link nuk_cfg_ini may include this.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace brenvox_testing {

// Gives INI variables their texts back when the scope ends, whatever the scope set them to: the store belongs to the
// whole process, and the next test must find it as this one did. An unset variable comes back empty, which every
// query reads as unset.
class SCOPED_SETTINGS {
public:
    explicit SCOPED_SETTINGS(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            m_saved.emplace_back(name, cfg_get_value(name));
        }
    }
    ~SCOPED_SETTINGS() {
        for (const auto& [name, text] : m_saved) {
            cfg_set_value(name, text);
        }
    }
    SCOPED_SETTINGS(const SCOPED_SETTINGS&) = delete;
    SCOPED_SETTINGS& operator=(const SCOPED_SETTINGS&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

}  // namespace brenvox_testing
