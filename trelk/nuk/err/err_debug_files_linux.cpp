#include <elfutils/libdwelf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/err/internal/err_debug_files.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

// Below the program's directory.
constexpr const char* SEARCH_DIRECTORIES[] = {"/", "/../pdb64/", "/pdbmin/"};
constexpr char BUILD_ID_TREE[] = "/usr/lib/debug/.build-id/";

OSI_DESCRIPTOR open_symbol_file(const char* path) {
    OSI_DESCRIPTOR file(osi_open_native(path, OSI_O_RDONLY | OSI_O_NOINHERIT, 0));
    if (std::getenv("BRENVOX_DEBUG_SYM_LOADING") != nullptr) {
        std::fprintf(stderr, "Symbols: %s %s\n", file ? "reading" : "cannot open", path);
    }
    return file;
}

std::string to_hexadecimal(const void* bytes, ssize_t size) {
    std::string text;
    for (ssize_t index = 0; index < size; ++index) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(bytes)[index]);
        text += digits;
    }
    return text;
}

std::string build_id_of(Dwfl_Module* module) {
    const unsigned char* bytes = nullptr;
    GElf_Addr address = 0;
    const int size = dwfl_module_build_id(module, &bytes, &address);
    return to_hexadecimal(bytes, size);
}

std::string build_id_of(const OSI_DESCRIPTOR& file) {
    const std::unique_ptr<Elf, decltype(&elf_end)> elf(elf_begin(file.get(), ELF_C_READ_MMAP, nullptr), elf_end);
    const void* bytes = nullptr;
    const ssize_t size = elf ? dwelf_elf_gnu_build_id(elf.get(), &bytes) : 0;
    return to_hexadecimal(bytes, size);
}

std::vector<std::string> debug_file_candidates(const std::string& module_file, const char* debug_link,
                                               const std::string& build_id) {
    const std::string name =
        debug_link != nullptr ? debug_link : module_file.substr(module_file.rfind('/') + 1) + ".debug";
    const std::string program_directory = err_program_path().substr(0, err_program_path().rfind('/'));
    std::vector<std::string> candidates;
    for (const char* directory : SEARCH_DIRECTORIES) {
        candidates.push_back(program_directory + directory + name);
    }
    if (!build_id.empty()) {
        candidates.push_back(BUILD_ID_TREE + build_id.substr(0, 2) + '/' + build_id.substr(2) + ".debug");
    }
    std::erase(candidates, module_file);
    return candidates;
}

// Modules are reported under their file names.
int find_module_file(Dwfl_Module*, void**, const char* module_name, Dwarf_Addr, char** found_name, Elf**) {
    OSI_DESCRIPTOR file = open_symbol_file(module_name);
    if (file) {
        *found_name = strdup(module_name);
    }
    return file.release();
}

// With the debug information already open, the question is for its shared supplement, which libdw finds by itself.
bool has_debug_information(Dwfl_Module* module) {
    Dwarf_Addr bias = 0;
    dwfl_module_info(module, nullptr, nullptr, nullptr, &bias, nullptr, nullptr, nullptr);
    return bias != static_cast<Dwarf_Addr>(-1);
}

int find_debug_file(Dwfl_Module* module, void**, const char* module_name, Dwarf_Addr, const char*,
                    const char* debug_link, GElf_Word, char** found_name) try {
    if (has_debug_information(module)) {
        return -1;
    }
    const std::string build_id = build_id_of(module);
    for (const std::string& candidate : debug_file_candidates(module_name, debug_link, build_id)) {
        OSI_DESCRIPTOR file = open_symbol_file(candidate.c_str());
        if (file && build_id_of(file) == build_id) {
            *found_name = strdup(candidate.c_str());
            return file.release();
        }
    }
    return -1;
} catch (const std::bad_alloc&) {
    return -1;
}

}  // namespace

constinit const Dwfl_Callbacks ERR_DEBUG_FILE_CALLBACKS = {find_module_file, find_debug_file, nullptr, nullptr};
