// A setting changed for one test, and put back when the test ends.
#pragma once

#include <string>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

class SCOPED_SETTING {
public:
    SCOPED_SETTING(std::string name, const std::string& value) : m_name(std::move(name)), m_old(cfg_get_value(m_name)) {
        cfg_set_value(m_name, value);
    }
    ~SCOPED_SETTING() { cfg_set_value(m_name, m_old); }  // an empty text reads as an unset one
    SCOPED_SETTING(const SCOPED_SETTING&) = delete;
    SCOPED_SETTING& operator=(const SCOPED_SETTING&) = delete;

    void set(const std::string& value) const { cfg_set_value(m_name, value); }

private:
    const std::string m_name;
    const std::string m_old;
};
