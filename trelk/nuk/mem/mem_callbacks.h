#pragma once

// Questions that low libraries put to higher ones. Each is answered by the function in its slot, and with false or
// an empty text while the slot is empty. Null empties a slot. Thread-safe.

#include <string>

#include "trelk/nuk/mem/mem_export.h"

MEM_EXPORT bool mem_ytcl_run_internal_tcl_cmd(const char* command);
MEM_EXPORT std::string mem_gen_get_brenvox_path();
MEM_EXPORT std::string mem_gen_get_db_dir_path_string();
MEM_EXPORT bool mem_gen_get_is_ui_process();
MEM_EXPORT std::string mem_gen_get_module_filename();  // the running program's file name, such as "hello"
MEM_EXPORT const char* mem_gen_get_project_output_directory();

MEM_EXPORT void mem_set_ytcl_run_internal_tcl_cmd_callback(bool (*callback)(const char* command));
MEM_EXPORT void mem_set_gen_get_brenvox_path_callback(std::string (*callback)());
MEM_EXPORT void mem_set_gen_get_db_dir_path_string_callback(std::string (*callback)());
MEM_EXPORT void mem_set_gen_get_is_ui_process_callback(bool (*callback)());
MEM_EXPORT void mem_set_gen_get_module_filename_callback(std::string (*callback)());
MEM_EXPORT void mem_set_gen_get_project_output_directory_callback(const char* (*callback)());
