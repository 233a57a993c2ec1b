#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace brenvox_testing {

// Gives INI variables values while it lives, and then the texts that they had, so that a test leaves the store of
// the process as it found it. A variable that was unset comes back as an empty text, which every query reads as
// unset. A library that reads a variable only once needs a process of its own instead.
//
//     const SCOPED_INI_VALUES switches{{"small_icons", "on"}};
class SCOPED_INI_VALUES {
public:
    SCOPED_INI_VALUES(std::initializer_list<std::pair<std::string, std::string>> values) {
        for (const auto& [name, value] : values) {
            m_old.emplace_back(name, cfg_get_value(name));
            cfg_set_value(name, value);
        }
    }

    ~SCOPED_INI_VALUES() {
        for (auto old = m_old.rbegin(); old != m_old.rend(); ++old) {
            cfg_set_value(old->first, old->second);
        }
    }

    SCOPED_INI_VALUES(const SCOPED_INI_VALUES&) = delete;
    SCOPED_INI_VALUES& operator=(const SCOPED_INI_VALUES&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_old;
};

}  // namespace brenvox_testing
