#pragma once

// False in a process that was started without a standard error stream. Allocates nothing.
bool msg_has_standard_error();
