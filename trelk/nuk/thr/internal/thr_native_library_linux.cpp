#include "trelk/nuk/thr/internal/thr_native_library.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/internal/thr_process_table.h"
#include "trelk/nuk/thr/internal/thr_report.h"

namespace fs = std::filesystem;

namespace {

link_map* module_of(const void* address) {
    Dl_info info;
    link_map* module = nullptr;
    return dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0 ? module : nullptr;
}

link_map* own_module() {
    return module_of(reinterpret_cast<const void*>(&own_module));
}

// The binary directory of the installation that holds the program; empty when it lies in none.
fs::path find_installation_binaries() {
    const std::string directory = fs::path(thr_get_executable_directory()).parent_path();
    if (directory.empty()) {
        thr_debug_print("THR Warning: Cannot determine directory for current executable!\n");
        return {};
    }
    thr_debug_print("Using module path %s\n", directory.c_str());
    for (const std::string_view product_folder : {"/brenvox/", "/kelvatool/"}) {
        if (const size_t at = directory.rfind(product_folder); at != std::string::npos) {
            const std::string binaries = directory.substr(0, at + product_folder.size()) + "bin64";
            thr_debug_print("Adding %s as the DLL search path\n", binaries.c_str());
            return binaries;
        }
    }
    thr_debug_print(
        "THR Warning: Cannot determine Brenvox directory from executable directory %s. DLL loading may not be "
        "correct\n",
        directory.c_str());
    return {};
}

// The run path would find our own directory too, but not when a tool wraps dlopen and so becomes its caller.
std::vector<fs::path> find_preferred_directories() {
    std::error_code error;
    std::vector<fs::path> directories{find_installation_binaries(),
                                      fs::absolute(own_module()->l_name, error).parent_path()};
    std::erase(directories, fs::path());
    return directories;
}

// Fixed at load and never destroyed, since libraries may be loaded while the process exits.
const BRENVOX_NO_DESTRUCTOR<std::vector<fs::path>> preferred_directories(find_preferred_directories());

std::vector<fs::path> system_directories() {
    Dl_serinfo sizes;
    if (dlinfo(own_module(), RTLD_DI_SERINFOSIZE, &sizes) != 0) {
        return {};
    }
    std::vector<Dl_serinfo> storage(sizes.dls_size / sizeof(Dl_serinfo) + 1, sizes);
    std::vector<fs::path> directories;
    if (dlinfo(own_module(), RTLD_DI_SERINFO, storage.data()) == 0) {
        for (const Dl_serpath& entry : std::span(&storage.front().dls_serpath[0], sizes.dls_cnt)) {
            directories.emplace_back(entry.dls_name);
        }
    }
    return directories;
}

bool has_directory(const std::string& file_name) {
    return file_name.find('/') != std::string::npos;
}

bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Empty when none of the directories holds the file.
std::string find_in(const std::vector<fs::path>& directories, const std::string& file_name) {
    const auto found =
        std::ranges::find_if(directories, [&](const fs::path& path) { return is_file(path / file_name); });
    return found == directories.end() ? fs::path() : *found / file_name;
}

std::string take_loader_error() {
    const char* text = dlerror();
    return text != nullptr ? text : "";
}

void* find_in_executable(const char* name, std::string& reason) {
    void* const executable = dlopen(nullptr, RTLD_NOW);
    link_map* executable_module = nullptr;
    dlinfo(executable, RTLD_DI_LINKMAP, &executable_module);
    void* symbol = dlsym(executable, name);  // searches every global library, too
    if (symbol == nullptr) {
        reason = take_loader_error();
    } else if (module_of(symbol) != executable_module) {
        reason = std::string("undefined symbol in the executable: ") + name;
        symbol = nullptr;
    }
    dlclose(executable);
    return symbol;
}

}  // namespace

THR_DRL_HANDLE thr_library_open(const std::string& file_name, std::string& reason) {
    const std::string path =
        has_directory(file_name) ? osi_native_path(file_name) : find_in(*preferred_directories, file_name);
    void* const library = dlopen((path.empty() ? file_name : path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        reason = take_loader_error();
    }
    return reinterpret_cast<THR_DRL_HANDLE>(library);
}

void* thr_library_find_symbol(THR_DRL_HANDLE library, const char* name, std::string& reason) {
    if (library == 0) {
        return find_in_executable(name, reason);
    }
    void* const symbol = dlsym(reinterpret_cast<void*>(library), name);
    if (symbol == nullptr) {
        reason = take_loader_error();
    }
    return symbol;
}

bool thr_library_close(THR_DRL_HANDLE library) {
    return dlclose(reinterpret_cast<void*>(library)) == 0;
}

// Asking dlopen with RTLD_NOLOAD instead would run the pending initialisers of a library that is mapped but not yet set
// up.
bool thr_library_is_mapped(const std::string& file_name) {
    std::string wanted = has_directory(file_name) ? osi_native_path(file_name) : file_name;
    const auto matches = [](dl_phdr_info* module, size_t, void* data) -> int {
        const std::string& name = *static_cast<std::string*>(data);
        const std::string_view path = module->dlpi_name;
        std::error_code error;
        return has_directory(name) ? fs::equivalent(path, name, error) : path.substr(path.rfind('/') + 1) == name;
    };
    return !wanted.empty() && dl_iterate_phdr(matches, &wanted) != 0;
}

bool thr_library_exists(const std::string& file_name) {
    if (has_directory(file_name)) {
        return is_file(osi_native_path(file_name));
    }
    return !find_in(*preferred_directories, file_name).empty() || !find_in(system_directories(), file_name).empty();
}
