// What the database may do with a file or directory, asked before it starts so that a refusal is reported as such.
// Paths are path texts. Both are false for what does not exist. Any thread may call them.
#pragma once

#include <string>

bool pdb_is_unsearchable(const std::string& directory);
bool pdb_is_write_protected(const std::string& path);
