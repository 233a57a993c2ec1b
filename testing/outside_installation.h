#pragma once

#include <string>
#include <string_view>

#include "testing/child_process.h"

namespace brenvox_testing {

// Copies a staged program into `directory` (created when missing), away from the libraries, where a user's own program
// lies, and has `options` find the libraries for it as the user's run path would. Returns the copy's absolute name.
std::string copy_outside_installation(std::string_view name, CHILD_OPTIONS& options,
                                      const std::string& directory = "outside");

}  // namespace brenvox_testing
