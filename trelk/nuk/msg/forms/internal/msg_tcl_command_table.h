#pragma once

// Adds the library's commands to the process interpreter, now or when it is created. Called once, at load.
void msg_register_tcl_commands();
