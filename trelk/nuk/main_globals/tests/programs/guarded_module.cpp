// A library whose static initialiser throws on request.
#include <cstdlib>

namespace {

[[maybe_unused]] const int value = std::getenv("THROW_AT_LOAD") != nullptr ? throw 1 : 0;

}  // namespace
