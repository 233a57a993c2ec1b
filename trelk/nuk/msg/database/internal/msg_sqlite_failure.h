#pragma once

#include <string>

// The report of a call that SQLite refused, such as "Step failed! Status: BUSY".
std::string msg_sqlite_failure_text(const char* operation, int status);
