#pragma once

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

namespace brenvox_testing {

// The environment of the process as it was when the object was made, and as it is again when the object dies: what
// the test set meanwhile goes, what it changed or removed comes back. For a test that sets variables for the library
// under test, so that the tests after it find the environment that they would find alone.
// Not thread-safe, as setenv() is not: no other thread may use the environment while it dies.
class SAVED_ENVIRONMENT {
public:
    SAVED_ENVIRONMENT() : m_variables(current()) {}
    ~SAVED_ENVIRONMENT() {
        for (const auto& [name, value] : current()) {
            if (!m_variables.contains(name)) {
                unsetenv(name.c_str());
            }
        }
        for (const auto& [name, value] : m_variables) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    SAVED_ENVIRONMENT(const SAVED_ENVIRONMENT&) = delete;
    SAVED_ENVIRONMENT& operator=(const SAVED_ENVIRONMENT&) = delete;

private:
    static std::map<std::string, std::string> current() {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const size_t equals = text.find('=');
            if (equals != std::string::npos && equals > 0) {
                variables.emplace(text.substr(0, equals), text.substr(equals + 1));
            }
        }
        return variables;
    }

    std::map<std::string, std::string> m_variables;
};

}  // namespace brenvox_testing
