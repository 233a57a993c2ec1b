#pragma once

#include <string_view>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/thr/thr_process.h"

enum class THR_STREAM { INHERITED, PIPE, DISCARDED, JOINED_WITH_OUTPUT };

struct THR_SPAWN_REQUEST {
    std::string_view command_line;
    std::string_view working_directory{};  // empty for the caller's
    THR_STREAM input = THR_STREAM::INHERITED;
    THR_STREAM output = THR_STREAM::INHERITED;
    THR_STREAM error = THR_STREAM::INHERITED;
    bool force_inheritance = false;  // of standard streams that are marked close-on-exec
};

// The child runs under a reaper of its own (thr_job.h), which the control socket reaches. The other descriptors are
// the parent's ends of the requested pipes.
struct THR_SPAWNED {
    int child_id = 0;
    int reaper_id = 0;
    OSI_DESCRIPTOR control;
    OSI_DESCRIPTOR input;
    OSI_DESCRIPTOR output;
    OSI_DESCRIPTOR error;
};

// Starts the command's program as a job. Returns 0 or an errno value, which tells why the program did not start.
int thr_spawn(const THR_SPAWN_REQUEST& request, THR_SPAWNED& child);

// Gives up the descriptor for a handle, which the pipe functions take.
THR_PIPE_HANDLE thr_make_pipe_handle(OSI_DESCRIPTOR descriptor);
