#pragma once

#include <string>

// The kernel's name of the current directory; "" with errno set when it has none.
std::string osi_native_current_directory();
