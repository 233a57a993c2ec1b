#pragma once

#include <cstdlib>

// The text of an environment variable; empty when it is unset or when there is no name. Like the C library's own
// lookup, it must not race with a thread that changes the environment.
inline const char* mem_environment_text(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value != nullptr ? value : "";
}
