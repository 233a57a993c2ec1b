#include "trelk/nuk/ipc/ipc_global_state.h"

#include "trelk/h/brenvox_no_destructor.h"

namespace {

// Never destroyed: an interrupt exits the process while other threads are still in their runs.
BRENVOX_NO_DESTRUCTOR<std::vector<THR_NAMED_PIPE*>> s_named_pipes;
BRENVOX_NO_DESTRUCTOR<THR_MUTEX_OBJ> s_pipe_state_mutex;
BRENVOX_NO_DESTRUCTOR<THR_MUTEX_OBJ> s_command_global_state_mutex;

}  // namespace

std::vector<THR_NAMED_PIPE*>& ipc_named_pipes = *s_named_pipes;
THR_MUTEX_OBJ& ipc_pipe_state_mutex = *s_pipe_state_mutex;
THR_MUTEX_OBJ& ipc_command_global_state_mutex = *s_command_global_state_mutex;
