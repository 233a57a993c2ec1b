#include "trelk/nuk/mem/mem_callbacks.h"

#include <atomic>
#include <type_traits>

namespace {

std::atomic<bool (*)(const char*)> g_run_internal_tcl_cmd;
std::atomic<std::string (*)()> g_brenvox_path;
std::atomic<std::string (*)()> g_db_dir_path_string;
std::atomic<bool (*)()> g_is_ui_process;
std::atomic<std::string (*)()> g_module_filename;
std::atomic<const char* (*)()> g_project_output_directory;

template <typename RESULT, typename... ARGS>
RESULT ask(const std::atomic<RESULT (*)(ARGS...)>& slot, std::type_identity_t<RESULT> fallback, ARGS... args) {
    const auto callback = slot.load();
    return callback != nullptr ? callback(args...) : fallback;
}

}  // namespace

bool mem_ytcl_run_internal_tcl_cmd(const char* command) {
    return ask(g_run_internal_tcl_cmd, false, command);
}

std::string mem_gen_get_brenvox_path() {
    return ask(g_brenvox_path, "");
}

std::string mem_gen_get_db_dir_path_string() {
    return ask(g_db_dir_path_string, "");
}

bool mem_gen_get_is_ui_process() {
    return ask(g_is_ui_process, false);
}

std::string mem_gen_get_module_filename() {
    return ask(g_module_filename, "");
}

const char* mem_gen_get_project_output_directory() {
    return ask(g_project_output_directory, "");
}

void mem_set_ytcl_run_internal_tcl_cmd_callback(bool (*callback)(const char*)) {
    g_run_internal_tcl_cmd = callback;
}

void mem_set_gen_get_brenvox_path_callback(std::string (*callback)()) {
    g_brenvox_path = callback;
}

void mem_set_gen_get_db_dir_path_string_callback(std::string (*callback)()) {
    g_db_dir_path_string = callback;
}

void mem_set_gen_get_is_ui_process_callback(bool (*callback)()) {
    g_is_ui_process = callback;
}

void mem_set_gen_get_module_filename_callback(std::string (*callback)()) {
    g_module_filename = callback;
}

void mem_set_gen_get_project_output_directory_callback(const char* (*callback)()) {
    g_project_output_directory = callback;
}
