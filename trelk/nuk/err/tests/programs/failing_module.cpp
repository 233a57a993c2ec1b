// A library, loaded by name, whose functions fail.
#include "testing/faults.h"
#include "trelk/nuk/err/tests/sample_errors.h"

#define MODULE_FUNCTION extern "C" __attribute__((visibility("default"), noinline))

namespace sample {

// The store after each call keeps it from becoming a jump.
volatile int calls_returned = 0;

template <class VALUE>
__attribute__((noinline)) void middle(VALUE) {
    brenvox_testing::write_to_null();
    calls_returned = 1;
}

}  // namespace sample

MODULE_FUNCTION void fault_three_calls_deep() {
    sample::middle(1);
    sample::calls_returned = 2;
}

MODULE_FUNCTION void throw_nested_error() {
    throw BRENVOX_EXCEPTION(std::make_unique<SAMPLE_NESTED_ERRC>());
}

MODULE_FUNCTION void describe_empty_error() {
    (void)BRENVOX_ERROR<SAMPLE_ERRC>().message();
}
