#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Who and where the process is. Each query gives "" when it fails, and any thread may ask.

// The machine's name without its domain.
GEN_EXPORT std::string gen_get_host_name();

// The IPv4 addresses of a host, such as "10.1.2.3,192.168.0.4". The lookup may block.
// Null means this machine, whose addresses are remembered once they are found.
GEN_EXPORT std::string gen_get_ip_addr(const char* host);

// The account name of the effective user.
GEN_EXPORT std::string gen_get_user_name();
