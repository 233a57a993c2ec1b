#pragma once

#include <cstdlib>

// The text of an environment variable; empty when it is unset or when there is no name.
inline const char* mem_environment_text(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value != nullptr ? value : "";
}
