#include "trelk/nuk/thr/internal/thr_process_table.h"

#include "trelk/nuk/thr/thr_process.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::ifstream open_process_file(int process_id, const char* name) {
    return std::ifstream("/proc/" + std::to_string(process_id) + '/' + name);
}

std::vector<int> list_numbered_entries(const char* directory) {
    std::vector<int> numbers;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; entry != end; entry.increment(error)) {
        if (const int number = std::atoi(entry->path().filename().c_str()); number > 0) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

}  // namespace

bool thr_process_exists(int process_id) {
    return kill(process_id, 0) == 0 || errno == EPERM;
}

std::optional<THR_PROCESS_FACTS> thr_read_process_facts(int process_id) {
    std::string text;
    std::getline(open_process_file(process_id, "stat"), text, '\0');

    // The fields follow the program's name, which stands in parentheses and may hold any character.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    fields.imbue(std::locale::classic());
    THR_PROCESS_FACTS facts{.id = process_id};
    char state = 0;
    if (!(fields >> state >> facts.parent_id >> facts.group_id)) {
        return std::nullopt;
    }
    facts.ended = state == 'Z' || state == 'X';
    return facts;
}

std::string thr_get_executable_directory() {
    return std::filesystem::path(thr_get_executable_path()).remove_filename();
}

std::vector<int> thr_list_own_thread_ids() {
    return list_numbered_entries("/proc/self/task");
}
