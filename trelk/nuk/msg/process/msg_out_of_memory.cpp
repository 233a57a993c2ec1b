// The handler cannot count on new memory, so every text that it prints is made beforehand.
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/mem/mem_info.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/msg/crash/internal/msg_report_files.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/forms/msg_tcl_commands.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/osi/osi_descriptor_query.h"
#include "trelk/nuk/thr/thr_diagnostics.h"
#include "trelk/nuk/thr/thr_process.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

constexpr int OUT_OF_MEMORY_EXIT_CODE = 5;
constexpr uint64_t MEGABYTE = 1'000'000;

// For the report file. Allocators reuse a freed block of this size for requests of any size.
constexpr size_t RESERVE_SIZE = 320 * 1024;

// One form of the message, with a gap for the memory size.
class SIZED_TEXT {
public:
    SIZED_TEXT() = default;

    // The gap is where the two differ. Searching for it could be misled by the program's name.
    SIZED_TEXT(const std::string& with_zero, const std::string& with_one) {
        const auto gap = std::ranges::mismatch(with_zero, with_one).in1;
        m_prefix.assign(with_zero.begin(), gap);
        m_suffix.assign(gap + 1, with_zero.end());
        m_text.reserve(with_zero.size() + MAX_DIGITS);
    }

    // Allocates nothing.
    const std::string& with_size(uint64_t megabytes) {
        char digits[MAX_DIGITS + 1];
        std::snprintf(digits, sizeof digits, "%" PRIu64, megabytes);
        return m_text.assign(m_prefix).append(digits).append(m_suffix);
    }

private:
    static constexpr size_t MAX_DIGITS = 20;

    std::string m_prefix;
    std::string m_suffix;
    std::string m_text;
};

struct PREPARATIONS {
    std::string executable;
    SIZED_TEXT plain;
    SIZED_TEXT tcl;
    SIZED_TEXT json;
    std::unique_ptr<char[]> reserve = std::make_unique_for_overwrite<char[]>(RESERVE_SIZE);
};

// Never destroyed: the handler stays installed until the process ends.
PREPARATIONS& preparations() {
    static BRENVOX_NO_DESTRUCTOR<PREPARATIONS> instance;
    return *instance;
}

struct FORMS {
    std::string plain;
    std::string tcl;
    std::string json;
};

FORMS make_forms(const std::string& executable, const char* size) {
    constexpr std::string_view SIZE_FIELD = "%d";
    const auto message = msg_create_EMSG_PDB_OUT_OF_MEMORY(executable);
    FORMS forms;
    forms.plain = message->get_msg_text();
    forms.plain.replace(forms.plain.rfind(SIZE_FIELD), SIZE_FIELD.size(), size);
    message->set_msg_text(forms.plain.c_str());
    message->to_tcl_string(forms.tcl);
    message->to_json_string(forms.json);
    return forms;
}

void flush_standard_streams() {
    try {
        std::cout.flush();
    } catch (...) {
        // The program has made the stream throw; the C streams can still be flushed.
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

// Whatever these set up on first use is then in place.
void rehearse() {
    tst_is_regtest_mode();
    std::cerr.flush();
    flush_standard_streams();
    err_service_request_date();
}

void tell_user(const std::string& plain_text, uint64_t megabytes) {
    flush_standard_streams();
    if (MSG_DISPLAY::get_ipc_mode()) {
        std::printf("%s 0 %s\n", msg_tcl_post_cmd, preparations().tcl.with_size(megabytes).c_str());
    } else if (MSG_DISPLAY::get_ipc_json_mode()) {
        std::printf("%s\n", preparations().json.with_size(megabytes).c_str());
    } else if (osi_descriptor_is_open(STDERR_FILENO)) {
        std::fprintf(stderr, "%s\n", plain_text.c_str());
    } else if (!tst_is_regtest_mode()) {
        gen_debug_output_string(plain_text.c_str());
    }
    flush_standard_streams();
}

void write_report_file(const std::string& plain_text) {
    std::string directory;
    try {
        directory = msg_report_directory();
        if (!directory.empty()) {
            msg_write_service_request(directory, {{"internal_error.executable", preparations().executable},
                                                  {"internal_error.sub_system", "MEM"},
                                                  {"internal_error.error", MSG_FATAL_ERROR_PREFIX + plain_text},
                                                  {"internal_error.date", err_service_request_date()}});
        }
    } catch (const std::exception& exception) {
        if (!directory.empty()) {
            MSG_INTERNAL_ERROR::set_suppress_ie_stack_trace(true);  // there is no memory for symbol tables
            MSG_FAIL(exception.what());
        }
    } catch (...) {
        // The user has been told, which has to do.
    }
}

[[noreturn]] void end_process() {
    flush_standard_streams();
    main_exit_at_once(OUT_OF_MEMORY_EXIT_CODE);
}

[[noreturn]] void msg_out_of_memory_handler() {
    const uint64_t megabytes = mem_info_get_process_peak_virtual_used() / MEGABYTE;
    const std::string& plain_text = preparations().plain.with_size(megabytes);
    err_set_in_abnormal_exit();
    tell_user(plain_text, megabytes);

    thr_set_new_handler(end_process);  // in case even the reserve does not last
    preparations().reserve.reset();
    write_report_file(plain_text);
    thr_process_exit(OUT_OF_MEMORY_EXIT_CODE);
    end_process();
}

}  // namespace

void msg_initialize_out_of_memory_handler() {
    PREPARATIONS& prepared = preparations();
    prepared.executable = gen_get_executable_filename();
    const FORMS with_zero = make_forms(prepared.executable, "0");
    const FORMS with_one = make_forms(prepared.executable, "1");
    prepared.plain = {with_zero.plain, with_one.plain};
    prepared.tcl = {with_zero.tcl, with_one.tcl};
    prepared.json = {with_zero.json, with_one.json};
    mem_set_out_of_memory_handler(msg_out_of_memory_handler);
    rehearse();
}
