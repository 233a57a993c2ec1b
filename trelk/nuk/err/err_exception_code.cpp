#include <utility>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/main_globals/main_exception_pointers.h"

namespace {

using namespace MAIN_EXCEPTION;

constexpr std::pair<int32_t, const char*> CODE_NAMES[] = {
    {GUARD_PAGE, "Guard Page"},
    {DATATYPE_MISALIGNMENT, "Datatype Misalignment"},
    {BREAKPOINT, "Breakpoint"},
    {SINGLE_STEP, "Single Step"},
    {ACCESS_VIOLATION, "Access Violation"},
    {IN_PAGE_ERROR, "In Page Error"},
    {INVALID_HANDLE, "Invalid Handle"},
    {ILLEGAL_INSTRUCTION, "Illegal Instruction"},
    {NONCONTINUABLE, "Noncontinuable Exception"},
    {INVALID_DISPOSITION, "Invalid Disposition"},
    {ARRAY_BOUNDS_EXCEEDED, "Array Bounds Exceeded"},
    {FLOAT_DENORMAL_OPERAND, "Flt Denormal Operand"},
    {FLOAT_DIVIDE_BY_ZERO, "Flt Divide By ZERO"},
    {FLOAT_INEXACT_RESULT, "Flt Inexact Result"},
    {FLOAT_INVALID_OPERATION, "Flt Invalid Operation"},
    {FLOAT_OVERFLOW, "Flt Overflow"},
    {FLOAT_STACK_CHECK, "Flt Stack Check"},
    {FLOAT_UNDERFLOW, "Flt Underflow"},
    {INTEGER_DIVIDE_BY_ZERO, "Int Divide By Zero"},
    {INTEGER_OVERFLOW, "Int Overflow"},
    {PRIVILEGED_INSTRUCTION, "Priv Instruction"},
    {STACK_OVERFLOW, "Stack Overflow"},
    {LANGUAGE_EXCEPTION, "Uncaught C++ Exception"},
};

}  // namespace

const char* err_exception_code_string(int code) {
    for (const auto& [known_code, name] : CODE_NAMES) {
        if (code == known_code) {
            return name;
        }
    }
    return "Unrecognized Windows Exception";
}
