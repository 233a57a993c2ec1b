#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/ver/ver_patches.h"

// Starts up as a framework program does and prints the answer to one question: gen_probe <question> [<argument>].

namespace {

using std::string;

string source_files(const char* family) {
    GEN_SOURCE_FILES files;
    gen_get_source_files("top", &files, family);
    string text;
    for (const auto& [origin, file] : files) {
        text += file.tail() + '/' + file.filename() + ' ';
    }
    return text;
}

string device_files(const char*) {
    string text;
    for (const string& name : gen_get_all_device_files()) {
        text += name + ' ';
    }
    return text;
}

string own_program(const char*) {
    const bool without_qt = gen_get_is_brenvox_exe();
    gen_set_is_qt(true);
    return without_qt ? "always" : gen_get_is_brenvox_exe() ? "with Qt" : "never";
}

// What the lower libraries were told about the program during the start-up.
string lower_libraries(const char*) {
    return string(err_get_module_fullpath()) + '|' + ver_get_velk_patches_string() + '|' +
           mem_gen_get_module_filename();
}

// As a package update does to a running program.
string after_removal(const char* own_file) {
    std::remove(own_file);
    gen_set_is_qt(true);
    return gen_get_executable_fullpath() + '|' + gen_get_executable_filename() + '|' + gen_get_module_filename() + '|' +
           (gen_get_is_brenvox_exe() ? "own" : "other");
}

const std::map<string, string (*)(const char* argument)> QUESTIONS = {
    {"nothing", [](const char*) { return string(); }},
    {"module", [](const char*) { return gen_get_module_fullpath(); }},
    {"root", [](const char*) { return mem_gen_get_brenvox_path(); }},
    {"ip", [](const char*) { return gen_get_ip_path(); }},
    {"find", [](const char* name) { return gen_find_file(name).fullpath(); }},
    {"which", [](const char* name) { return gen_find_in_path(name); }},
    {"removed", after_removal},
    {"eda", [](const char* name) { return gen_find_eda_file(name).fullpath(); }},
    {"shell", [](const char* command) { return string(std::system(command) == 0 ? "" : "failed"); }},
    {"sources", source_files},
    {"devices", device_files},
    {"own", own_program},
    {"lower", lower_libraries},
};

}  // namespace

int main(int argc, const char** argv) {
    gen_exe_init(argc, argv);
    std::cout << QUESTIONS.at(argv[1])(argv[2]);
    gen_exe_fini();
}
