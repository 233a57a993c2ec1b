#pragma once

#include <dlfcn.h>

// Loads the module that lies beside the program, and calls one of its functions.
inline void call_failing_module(const char* function) {
    void* module = dlopen("liberr_failing_module.so", RTLD_NOW);
    reinterpret_cast<void (*)()>(dlsym(module, function))();
}
