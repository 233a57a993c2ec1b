#include <gtest/gtest.h>

#include "trelk/nuk/mem/tests/probe.h"

namespace {

TEST(MemInitializer, TheManagerIsFirstInAndLastOut) {
    for (const char* program : {"heap_probe", "plain_heap_probe"}) {
        EXPECT_EQ(run_probe(program, "register", {{"MEM_PRINT_LIB_LOAD", ""}, {"debug_msg", "on"}}).out,
                  "Loading: MEM\nLoading: PROBE\nUnloading: PROBE\n"
                  "Debug: PGO: The code module a was last compiled using PGO for:fit\n"
                  "Debug: PGO: The code module b was last compiled using PGO for:fit\nUnloading: MEM\n"
                  "Debug: MEM: Native allocator:          'TCMalloc'\n"
                  "Debug: MEM: Allocator used by Brenvox: 'TCMalloc'\n");
    }
}

#ifndef BRENVOX_SANITIZED  // a sanitizer's run-time library has to come first
TEST(MemInitializer, AForeignHostCanLoadTheLibraryByName) {
    EXPECT_EQ(brenvox_testing::output_of({"python3", "-c", "import ctypes, sys; ctypes.CDLL(sys.argv[1])",
                                          brenvox_testing::staged_file("libnuk_mem.so")},
                                         {.environment = {{"MEM_PRINT_LIB_LOAD", "1"}}}),
              "Loading: MEM\nUnloading: MEM\n");
}
#endif

}  // namespace
