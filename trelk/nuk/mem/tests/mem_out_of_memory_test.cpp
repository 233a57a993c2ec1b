#include "trelk/nuk/mem/mem_out_of_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "testing/address_space.h"
#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

constexpr std::size_t MEGABYTE = 1 << 20;

// What a `new` of 512 MB in a process with 128 MB to spare comes to, with the framework's handler installed: the
// output of the child, and whether it ended with code 1 and the out-of-memory line.
std::string refused_new(bool in_scope) {
    const CHILD_RESULT result = run_forked([in_scope] {
        mem_set_out_of_memory_handler(nullptr);
        limit_address_space(128 * MEGABYTE);
        std::unique_ptr<char[]> memory;
        try {
            const std::unique_ptr<MEM_REFUSALS_THROW_SCOPE> scope(in_scope ? new MEM_REFUSALS_THROW_SCOPE : nullptr);
            memory.reset(new char[512 * MEGABYTE]);
        } catch (const std::bad_alloc&) {
            std::fputs("thrown, ", stdout);
        }
        // After the scope, refusals end the process again.
        memory.reset(new char[512 * MEGABYTE]);
        std::fputs("allocated", stdout);
    });
    const bool ended = result.exit_code == 1 && result.err.find("\nOut of memory (") == 0;
    return result.out + (ended ? "ended" : "exit code " + std::to_string(result.exit_code) + ": " + result.err);
}

TEST(MemOutOfMemory, ARefusedNewThrowsOnlyWithinTheScope) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator does not call the handler";
#endif
    EXPECT_EQ(refused_new(true), "thrown, ended");
    EXPECT_EQ(refused_new(false), "ended");
}

}  // namespace
