#include "trelk/nuk/gen/gen_process.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <string_view>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/mem/mem_address_space.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_drl.h"
#include "trelk/nuk/thr/thr_env.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_patches.h"

namespace {

constexpr std::string_view GRAPHICAL_PROGRAMS[] = {"zolt", "zedo"};

constexpr const char* RESERVATION_SWITCH = "reserve_4gb_of_virtual_memory";
constexpr size_t MEGABYTE = size_t{1} << 20;
constexpr size_t RESERVED_MEGABYTES = 4096;
constexpr size_t BLOCK_MEGABYTES = 8;

std::atomic<bool> s_is_qt;
std::atomic<bool> s_is_ui_process;
std::atomic<bool> s_is_ytcl_load;
std::atomic<bool> s_is_utst_mode;
std::string s_command_line;

// An empty entry would stand for the current directory, so none is added; nor is a directory that PATH cannot hold.
void put_in_front_of_search_path(const std::string& directory) {
    const char* old_path = std::getenv("PATH");
    const std::string entry = osi_native_path(directory);
    if (old_path == nullptr || entry.empty() || entry.find(':') != std::string::npos) {
        return;
    }
    const char* separator = *old_path == '\0' || *old_path == ':' ? "" : ":";
    thr_setenv("PATH", (entry + separator + old_path).c_str());
}

void answer_memory_manager_queries() {
    mem_set_gen_get_brenvox_path_callback(gen_get_brenvox_path);
    mem_set_gen_get_db_dir_path_string_callback(gen_get_db_dir_path_string);
    mem_set_gen_get_is_ui_process_callback(gen_get_is_ui_process);
    mem_set_gen_get_module_filename_callback(gen_get_executable_filename);
    mem_set_gen_get_project_output_directory_callback(gen_get_project_output_directory);
}

void reserve_address_space() {
    std::printf("Allocating 4GB of virtual memory in 8 MB chunks...");
    for (size_t block = 0; block < RESERVED_MEGABYTES / BLOCK_MEGABYTES; ++block) {
        if (!mem_reserve_addresses(BLOCK_MEGABYTES * MEGABYTE)) {
            std::printf("FAILED!\n");
            std::printf("   Allocation of %zuth %zu MB block failed!\n", block, BLOCK_MEGABYTES);
            std::printf("   Successfully allocated %zu MB!\n", block * BLOCK_MEGABYTES);
            return;
        }
    }
    std::printf("SUCCESS!\n");
}

}  // namespace

void gen_exe_init(int /*argc*/, const char** /*argv*/) {
    std::ios_base::sync_with_stdio(true);

    const std::string module_directory = gen_get_module_path();
    gen_system_set_environment_path("BRENVOX_ROOTDIR", gen_get_brenvox_path());
    gen_system_set_environment_path("BRENVOX_BINDIR", module_directory);
    put_in_front_of_search_path(gen_get_fendrel_bin_path());
    put_in_front_of_search_path(module_directory);

    thr_drl_init();
    ver_set_module_path(module_directory.c_str());
    err_set_module_fullpath(module_directory);
    answer_memory_manager_queries();

    if (std::getenv(RESERVATION_SWITCH) != nullptr || mem_cfg_is_on(RESERVATION_SWITCH, false)) {
        reserve_address_space();
    }
}

void gen_exe_fini() {
    thr_drl_fini();
}

bool gen_get_is_brenvox_exe() {
    const std::string program = FIO_PATH(gen_get_module_fullpath()).base();
    return program == ver_get_vystra_product_filename() ||
           (s_is_qt && std::ranges::count(GRAPHICAL_PROGRAMS, program) > 0);
}

void gen_set_is_qt(bool is_qt) {
    s_is_qt = is_qt;
}

bool gen_get_is_qt() {
    return s_is_qt;
}

void gen_set_is_ui_process(bool is_ui_process) {
    s_is_ui_process = is_ui_process;
}

bool gen_get_is_ui_process() {
    return s_is_ui_process;
}

void gen_set_ytcl_load(bool is_ytcl_load) {
    s_is_ytcl_load = is_ytcl_load;
}

bool gen_is_ytcl_load() {
    return s_is_ytcl_load;
}

void gen_set_utst_mode() {
    s_is_utst_mode = true;
}

bool gen_is_utst_mode() {
    return s_is_utst_mode;
}

void gen_set_command_line(const char* command_line) {
    s_command_line = command_line;
}

std::string gen_get_command_line() {
    return s_command_line;
}
