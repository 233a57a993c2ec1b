// The name of the machine that the process runs on, as other processes on it see it: lock-file names and temporary
// names are made from it.
#pragma once

#include <string>

#include "trelk/nuk/thr/thr_export.h"

// The machine's name without its domain; empty when the system does not tell it. Any thread may call it.
THR_EXPORT std::string thr_get_dns_host_name();
