#include "trelk/nuk/ipc/ipc_global_state.h"

// Never destroyed: an interrupt exits the process while other threads are still in their runs.
std::vector<THR_NAMED_PIPE*>& ipc_named_pipes = *new std::vector<THR_NAMED_PIPE*>;
THR_MUTEX_OBJ& ipc_pipe_state_mutex = *new THR_MUTEX_OBJ;
THR_MUTEX_OBJ& ipc_command_global_state_mutex = *new THR_MUTEX_OBJ;
