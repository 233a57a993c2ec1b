#pragma once

#include <dlfcn.h>

#include <filesystem>

// Loads the module that lies beside the program, and calls one of its functions.
inline void call_failing_module(const char* function) {
    const auto file = std::filesystem::read_symlink("/proc/self/exe").replace_filename("liberr_failing_module.so");
    void* module = dlopen(file.c_str(), RTLD_NOW);
    reinterpret_cast<void (*)()>(dlsym(module, function))();
}
