#pragma once

class IPC_COMMAND;

// The runners whose children an interrupt ends. The first addition installs the signal handlers, for good.
void ipc_add_live_runner(IPC_COMMAND* runner);
void ipc_remove_live_runner(IPC_COMMAND* runner);

// The program may have installed handlers of its own since: the runners' handler goes back in front of them, and calls
// them after it has ended the children.
void ipc_reclaim_interrupts();
