#pragma once

// The main thread and all claimed ones.
int put_threads_in_use();
