#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Finds the first point at which two runs of a program stop doing the same thing.
//
// Code logs cookies: hashes of whatever state it wants to watch. With the setting gen_cookie_buster on, a first run
// writes them to "cookie_buster_<executable>.log" and later runs compare theirs with that file. A difference, or the
// arrival of a watched cookie ID, is an event: it is written to "cookie_buster_<executable>.rpt", runs the callbacks
// and, by default, ends the process with an internal error.
//
// Cookies are numbered in the order of the calls, so they must be logged from one thread at a time.
namespace GEN::COOKIE_BUSTER {

class GEN_EXPORT COOKIE {
public:
    // A name that contains "," is an internal error. The description appears in event reports only. A null text
    // counts as the empty one.
    COOKIE(const char* module, const char* name, const char* description, unsigned long long hash);
    COOKIE(const std::string& module, const std::string& name, const std::string& description, unsigned long long hash);
    COOKIE(const COOKIE&) = default;
    COOKIE& operator=(const COOKIE&) = default;
    virtual ~COOKIE();

    // Called on the logged cookie when it raises an event; override it to dump the state behind the hash.
    virtual void operator()() const;

    const std::string& get_module() const { return m_module; }
    const std::string& get_name() const { return m_name; }
    const std::string& get_description() const { return m_description; }
    unsigned long long get_hash() const { return m_hash; }

    // "module,name,hash", the cookie's line in the log. The texts are obfuscated under the map "gen_cookie_buster".
    std::string string() const;

    void log() const;

private:
    std::string m_module;
    std::string m_name;
    std::string m_description;
    unsigned long long m_hash;
};

// Logs a cookie. True when it raised an event that did not end the process.
GEN_EXPORT bool log(const COOKIE& cookie);
GEN_EXPORT bool log(const char* module, const char* name, const char* description, unsigned long long hash);

}  // namespace GEN::COOKIE_BUSTER

// GEN::COOKIE_BUSTER::log with C linkage. An event calls `callback` (which may be null) with `user_data`.
extern "C" GEN_EXPORT bool gen_cookie_buster_log_cookie(const char* module, const char* name, const char* description,
                                                        unsigned long long hash, void (*callback)(void*),
                                                        void* user_data);
