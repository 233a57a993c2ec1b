#pragma once

#include <map>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"

// Runs a scenario of programs/heap_probe.cpp: as "heap_probe" on tcmalloc, as "plain_heap_probe" without it.
inline brenvox_testing::CHILD_RESULT run_probe(const char* program, const char* scenario,
                                               std::map<std::string, std::string> environment = {}) {
    return brenvox_testing::run_child({brenvox_testing::staged_file(program), scenario},
                                      {.environment = std::move(environment)});
}
