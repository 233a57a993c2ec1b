// What all runners of the process share.
#pragma once

#include <vector>

#include "trelk/nuk/ipc/ipc_export.h"
#include "trelk/nuk/thr/thr_mutex.h"

class THR_NAMED_PIPE;

IPC_EXPORT extern THR_MUTEX_OBJ& ipc_pipe_state_mutex;

// The connected named pipes of all runners, which own them.
IPC_EXPORT extern std::vector<THR_NAMED_PIPE*>& ipc_named_pipes BRENVOX_GUARDED_BY(ipc_pipe_state_mutex);

// While it is held, no runner is constructed or destroyed.
IPC_EXPORT extern THR_MUTEX_OBJ& ipc_command_global_state_mutex;
