// Each test of this program finds the process interpreter as the program found it.
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

[[maybe_unused]] const bool g_fresh_interpreter = ytcl_testing::give_each_test_a_fresh_interpreter();

}  // namespace
