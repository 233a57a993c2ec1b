// The library's switches in the environment.
#pragma once

#include <cstdlib>

// A switch is on when its variable's value begins with "1", so "1" and "10" switch it on and "0" or "" do not.
inline bool msg_environment_switch_is_on(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '1';
}
