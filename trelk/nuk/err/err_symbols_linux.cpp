#include <dlfcn.h>
#include <dwarf.h>

#include <cstdlib>
#include <mutex>
#include <span>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/internal/err_module_list.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/err/internal/err_symbol_tables.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

constinit std::mutex service_mutex;            // libdw is not thread-safe
constinit ERR_MODULE_LIST* modules = nullptr;  // not freed at exit, when other threads may still ask
ERR_THREAD_LOCAL bool is_inside_service = false;

// Runs the action under the service's lock, unless this thread is in there already: an allocator hook or a fault
// can come back from inside libdw.
template <class ACTION>
void with_service(ACTION action) {
    if (std::exchange(is_inside_service, true)) {
        return;
    }
    struct LEAVE {
        ~LEAVE() { is_inside_service = false; }
    } const leave;
    const std::lock_guard lock(service_mutex);
    action();
}

// Puts the question to the module that holds the address. Without one the answer is empty.
template <class ANSWER>
ANSWER ask_module(const void* address, ANSWER (*question)(const ERR_LOADED_MODULE&, Dwarf_Addr)) {
    ANSWER answer;
    with_service([&] {
        if (modules == nullptr) {
            modules = new ERR_MODULE_LIST;
        }
        modules->refresh();
        if (const ERR_LOADED_MODULE* module = modules->find(address)) {
            answer = question(*module, reinterpret_cast<Dwarf_Addr>(address));
        }
    });
    return answer;
}

std::string_view directory_of(std::string_view file) {
    return file.substr(0, file.rfind('/') + 1);
}

// The framework's libraries lie together, and a program beside them or linked with them from elsewhere.
bool is_framework_file(std::string_view file) {
    static const BRENVOX_NO_DESTRUCTOR<std::string> library_directory([] {
        Dl_info place{};
        return dladdr(reinterpret_cast<const void*>(&is_framework_file), &place) != 0 && place.dli_fname != nullptr
                   ? std::string(directory_of(place.dli_fname))
                   : std::string();
    }());
    static const BRENVOX_NO_DESTRUCTOR<std::string> program_directory(std::string(directory_of(err_program_path())));
    const std::string_view directory = directory_of(file);
    return !directory.empty() && (directory == *library_directory || directory == *program_directory);
}

std::optional<ERR_CODE_MODULE> identity(const ERR_LOADED_MODULE& module, Dwarf_Addr) {
    constexpr std::string_view PREFIX = "lib";
    std::string_view name = module.file;
    name.remove_prefix(name.rfind('/') + 1);
    if (name.ends_with(".so") || name.find(".so.") != std::string_view::npos) {
        name = name.substr(0, name.rfind(".so"));
        name.remove_prefix(name.starts_with(PREFIX) ? PREFIX.size() : 0);
    }
    return ERR_CODE_MODULE{std::string(name), module.base, is_framework_file(module.file)};
}

std::optional<ERR_CODE_SYMBOL> symbol_at(const ERR_LOADED_MODULE& module, Dwarf_Addr address) {
    GElf_Off displacement = 0;
    GElf_Sym symbol;
    const char* name = dwfl_module_addrinfo(module.tables, address, &displacement, &symbol, nullptr, nullptr, nullptr);
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    return ERR_CODE_SYMBOL{name, displacement};
}

// The compiler records file names as it was given them, often relative to where it ran.
std::string full_file_name(const char* compile_directory, const char* file) {
    if (file == nullptr) {
        return {};
    }
    const bool can_resolve = *file != '/' && compile_directory != nullptr && *compile_directory == '/';
    return can_resolve ? osi_native_path(std::string(compile_directory) + '/' + file) : file;
}

// Whether a compiled unit with debug information holds the address. Without one, libdw still answers with the nearest
// row of some other unit: a line of unrelated code.
bool is_in_described_unit(const ERR_LOADED_MODULE& module, Dwarf_Addr address) {
    Dwarf_Addr bias = 0;
    Dwarf_Die* unit = dwfl_module_addrdie(module.tables, address, &bias);
    return unit != nullptr && dwarf_haspc(unit, address - bias) > 0;
}

std::optional<ERR_SOURCE_LINE> line_at(const ERR_LOADED_MODULE& module, Dwarf_Addr address) {
    if (!is_in_described_unit(module, address)) {
        return std::nullopt;
    }
    Dwfl_Line* row = dwfl_module_getsrc(module.tables, address);
    Dwarf_Addr start = 0;
    int line = 0;
    const char* file = row != nullptr ? dwfl_lineinfo(row, &start, &line, nullptr, nullptr, nullptr) : nullptr;
    if (file == nullptr) {
        return std::nullopt;
    }
    return ERR_SOURCE_LINE{full_file_name(dwfl_line_comp_dir(row), file), line, static_cast<int>(address - start)};
}

const char* text_attribute(Dwarf_Die* entry, unsigned name) {
    Dwarf_Attribute attribute;
    return dwarf_formstring(dwarf_attr_integrate(entry, name, &attribute));
}

Dwarf_Word number_attribute(Dwarf_Die* entry, unsigned name) {
    Dwarf_Attribute attribute;
    Dwarf_Word number = 0;
    dwarf_formudata(dwarf_attr(entry, name, &attribute), &number);
    return number;
}

std::string inlined_function_name(Dwarf_Die* call) {
    if (const char* symbol = text_attribute(call, DW_AT_linkage_name)) {
        return err_function_name(symbol);
    }
    const char* name = text_attribute(call, DW_AT_name);
    return name != nullptr ? name : "";
}

ERR_SOURCE_FRAME call_site(Dwarf_Die* unit, Dwarf_Die* call) {
    Dwarf_Files* files = nullptr;
    dwarf_getsrcfiles(unit, &files, nullptr);
    const char* file = dwarf_filesrc(files, number_attribute(call, DW_AT_call_file), nullptr, nullptr);
    return {"", full_file_name(text_attribute(unit, DW_AT_comp_dir), file),
            static_cast<int>(number_attribute(call, DW_AT_call_line))};
}

// The inlined calls that are running at the address, innermost first.
std::vector<Dwarf_Die> inlined_calls(Dwarf_Die* unit, Dwarf_Addr address) {
    using SCOPES = std::unique_ptr<Dwarf_Die, decltype(&std::free)>;
    Dwarf_Die* found = nullptr;
    if (unit == nullptr || dwarf_getscopes(unit, address, &found) <= 0) {
        return {};
    }
    // That list goes on where the innermost function was written; the one below, where it was inlined.
    const SCOPES innermost(std::exchange(found, nullptr), std::free);
    const int count = dwarf_getscopes_die(innermost.get(), &found);
    const SCOPES enclosing(found, std::free);
    std::vector<Dwarf_Die> calls;
    for (Dwarf_Die& scope : std::span(found, std::max(count, 0))) {
        if (dwarf_tag(&scope) == DW_TAG_inlined_subroutine) {
            calls.push_back(scope);
        }
    }
    return calls;
}

std::vector<ERR_SOURCE_FRAME> frames_at(const ERR_LOADED_MODULE& module, Dwarf_Addr address) {
    const std::optional<ERR_SOURCE_LINE> line = line_at(module, address);
    const std::optional<ERR_CODE_SYMBOL> symbol = symbol_at(module, address);
    if (!line && !symbol) {
        return {};
    }
    std::vector<ERR_SOURCE_FRAME> frames{line ? ERR_SOURCE_FRAME{"", line->file, line->line} : ERR_SOURCE_FRAME{}};
    Dwarf_Addr bias = 0;
    Dwarf_Die* unit = dwfl_module_addrdie(module.tables, address, &bias);
    for (Dwarf_Die& call : inlined_calls(unit, address - bias)) {
        frames.back().function = inlined_function_name(&call);
        frames.push_back(call_site(unit, &call));
    }
    frames.back().function = symbol ? err_function_name(symbol->name) : "";
    return frames;
}

}  // namespace

std::optional<ERR_CODE_MODULE> err_find_module(const void* address) {
    return ask_module(address, identity);
}

std::optional<ERR_CODE_SYMBOL> err_find_symbol(const void* address) {
    return ask_module(address, symbol_at);
}

std::optional<ERR_SOURCE_LINE> err_find_source_line(const void* address) {
    return ask_module(address, line_at);
}

std::vector<ERR_SOURCE_FRAME> err_find_source_frames(const void* address) {
    return ask_module(address, frames_at);
}

bool err_is_looking_up_symbols() {
    return is_inside_service;
}

void err_refresh_symbol_tables() {
    with_service([] {
        if (modules != nullptr) {
            modules->refresh();
        }
    });
}

void err_release_symbol_tables() {
    with_service([] { delete std::exchange(modules, nullptr); });
}
