#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"

#include <atomic>
#include <cstdarg>
#include <iostream>
#include <string>

#include "trelk/nuk/mem/mem_string.h"

namespace {

constinit std::atomic<int> g_exit_code = 0;
constinit std::atomic<bool> g_uses_custom_exit_code = false;
constinit std::atomic<bool> g_ipc_sh_mode = false;

}  // namespace

void ytcl_set_exit_code(int exit_code) {
    g_exit_code = exit_code;
    g_uses_custom_exit_code = true;
}

void ytcl_unset_exit_code() {
    g_uses_custom_exit_code = false;
}

int ytcl_get_exit_code() {
    return g_exit_code;
}

bool ytcl_is_using_a_custom_exit_code() {
    return g_uses_custom_exit_code;
}

void ytcl_set_ipc_sh_mode(bool on) {
    g_ipc_sh_mode = on;
}

bool ytcl_is_ipc_sh_mode() {
    return g_ipc_sh_mode;
}

void ytcl_ipc_sh_echo_impl(const char* format, ...) {
    std::string text;
    va_list args;
    va_start(args, format);
    stl_vsprintf(&text, format, args);
    va_end(args);
    std::cout << text + '\n' << std::flush;
}
