// The work of the misc package's commands. Each runs once its arguments have passed the parser, and returns a Tcl code.
#pragma once

#include <span>

#include "trelk/nuk/ytcl/ytcl_tcl_args_auto.h"

// One call of a command.
struct YTCL_CALL {
    bool has(YTCL_AUTO_ARGUMENT_ENUM option) const { return args.is_option_specified_by_user(option); }
    const char* option(YTCL_AUTO_ARGUMENT_ENUM name) const { return args.get_one_arg_option(name); }
    const char* positional(YTCL_AUTO_ARGUMENT_ENUM name) const { return args.get_one_arg_pos_option(name); }

    // Set the result and return TCL_OK.
    int answer(const char* text) const;
    int answer(Tcl_WideInt number) const;

    Tcl_Interp* interp;
    const YTCL_ARGS& args;

    // All words, the command's name first, in the one form in which the command receives them.
    std::span<const char* const> texts{};
    std::span<Tcl_Obj* const> values{};
};

// ytcl_evaluation_commands.cpp
int ytcl_run_zeval(const YTCL_CALL& call);
int ytcl_run_pb_eval(const YTCL_CALL& call);
int ytcl_run_zexec(const YTCL_CALL& call);
int ytcl_run_zexit(const YTCL_CALL& call);
int ytcl_run_escape_brackets(const YTCL_CALL& call);
int ytcl_run_enable_natural_bus_naming(const YTCL_CALL& call);
int ytcl_run_disable_natural_bus_naming(const YTCL_CALL& call);

// ytcl_output_commands.cpp
int ytcl_run_zputs(const YTCL_CALL& call);
int ytcl_run_ipc_sh_mode_output_to_stdout(const YTCL_CALL& call);

// ytcl_message_commands.cpp
int ytcl_run_post_message(const YTCL_CALL& call);
int ytcl_run_get_message_count(const YTCL_CALL& call);
int ytcl_run_msg_vdebug(const YTCL_CALL& call);
int ytcl_run_generate_debug_messages(const YTCL_CALL& call);

// ytcl_file_commands.cpp
int ytcl_run_checksum(const YTCL_CALL& call);
int ytcl_run_read_large_file(const YTCL_CALL& call);
int ytcl_run_record_tcl_cmd(const YTCL_CALL& call);

// ytcl_lock_command.cpp
int ytcl_run_set_file_lock(const YTCL_CALL& call);

// ytcl_environment_commands.cpp
int ytcl_run_cfg_is_on(const YTCL_CALL& call);
int ytcl_run_set_process_log_suffix(const YTCL_CALL& call);
int ytcl_run_get_environment_info(const YTCL_CALL& call);
int ytcl_run_sw_edition_is(const YTCL_CALL& call);
int ytcl_run_get_brenvox_legal_string(const YTCL_CALL& call);
int ytcl_run_set_brenvox_array(const YTCL_CALL& call);
int ytcl_run_stopwatch(const YTCL_CALL& call);

// ytcl_collection_commands.cpp
int ytcl_run_foreach_in_collection(const YTCL_CALL& call);
int ytcl_run_get_collection_size(const YTCL_CALL& call);
int ytcl_run_create_test_collection(const YTCL_CALL& call);

// ytcl_loading_commands.cpp
int ytcl_run_load_package(const YTCL_CALL& call);
int ytcl_run_init_tk(const YTCL_CALL& call);
int ytcl_run_get_complete_cmds(const YTCL_CALL& call);

// ytcl_fault_command.cpp
int ytcl_run_zfault(const YTCL_CALL& call);
