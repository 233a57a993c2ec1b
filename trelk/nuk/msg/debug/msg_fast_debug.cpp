#include "trelk/nuk/msg/debug/msg_fast_debug.h"

#include <algorithm>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

struct FAST_DEBUG_FILE {
    THR_MUTEX_OBJ mutex;  // recursive: opening the file may itself write debug lines
    std::vystra_ofstream stream BRENVOX_GUARDED_BY(mutex);
};

// Never destroyed: threads may still write debug lines while the process exits.
FAST_DEBUG_FILE& fast_debug_file() {
    static BRENVOX_NO_DESTRUCTOR<FAST_DEBUG_FILE> file;
    return *file;
}

bool goes_to_file() {
    static const bool to_file = cfg_is_on("fast_debug_msg") && cfg_is_on("fast_debug_msg_to_file");
    return to_file;
}

std::string file_name() {
    std::string directory = mem_gen_get_project_output_directory();
    if (directory.empty()) {
        directory = mem_gen_get_brenvox_path();
    }
    if (!directory.empty() && !directory.ends_with('/')) {
        directory += '/';
    }
    return directory + mem_gen_get_module_filename() + "_debug_msg.txt";
}

void write_line(const std::string& line) {
    if (goes_to_file()) {
        FAST_DEBUG_FILE& file = fast_debug_file();
        const THR_SCOPED_MUTEX lock(file.mutex);
        // Flushed at once, because the last lines before a crash are the ones that are wanted.
        file.stream << line << std::flush;
    } else {
        gen_debug_output_string(("FAST_DEBUG_MSG::" + line).c_str());
    }
}

}  // namespace

void MSG_POST::fast_debug_output(int depth) const {
    write_line(std::string(static_cast<size_t>(std::max(depth, 0)), '\t') + get_msg_text() + '\n');
    for (const MSG_POST* sub_msg : m_msg_list) {
        MSG_CHECK(sub_msg != NULL);
        sub_msg->fast_debug_output(depth + 1);
    }
}

void msg_open_fast_debug_file() {
    if (goes_to_file()) {
        const std::string name = file_name();
        FAST_DEBUG_FILE& file = fast_debug_file();
        const THR_SCOPED_MUTEX lock(file.mutex);
        file.stream.open(name);
    }
}

void msg_close_fast_debug_file() {
    if (goes_to_file()) {
        FAST_DEBUG_FILE& file = fast_debug_file();
        const THR_SCOPED_MUTEX lock(file.mutex);
        if (file.stream.is_open()) {
            file.stream.close();
        }
    }
}
