// The system calls of the database that no lower library offers.
#pragma once

// Whether the calling thread is about to run out of stack.
bool pdb_stack_is_low();
