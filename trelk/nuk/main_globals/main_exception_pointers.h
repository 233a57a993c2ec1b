#pragma once

#include <cstdint>

// The kinds of hardware fault. The numbers appear in reports and are the same on every platform.
namespace MAIN_EXCEPTION {
inline constexpr int32_t GUARD_PAGE = static_cast<int32_t>(0x80000001);
inline constexpr int32_t DATATYPE_MISALIGNMENT = static_cast<int32_t>(0x80000002);
inline constexpr int32_t BREAKPOINT = static_cast<int32_t>(0x80000003);
inline constexpr int32_t SINGLE_STEP = static_cast<int32_t>(0x80000004);
inline constexpr int32_t ACCESS_VIOLATION = static_cast<int32_t>(0xC0000005);
inline constexpr int32_t IN_PAGE_ERROR = static_cast<int32_t>(0xC0000006);
inline constexpr int32_t INVALID_HANDLE = static_cast<int32_t>(0xC0000008);
inline constexpr int32_t ILLEGAL_INSTRUCTION = static_cast<int32_t>(0xC000001D);
inline constexpr int32_t NONCONTINUABLE = static_cast<int32_t>(0xC0000025);
inline constexpr int32_t INVALID_DISPOSITION = static_cast<int32_t>(0xC0000026);
inline constexpr int32_t ARRAY_BOUNDS_EXCEEDED = static_cast<int32_t>(0xC000008C);
inline constexpr int32_t FLOAT_DENORMAL_OPERAND = static_cast<int32_t>(0xC000008D);
inline constexpr int32_t FLOAT_DIVIDE_BY_ZERO = static_cast<int32_t>(0xC000008E);
inline constexpr int32_t FLOAT_INEXACT_RESULT = static_cast<int32_t>(0xC000008F);
inline constexpr int32_t FLOAT_INVALID_OPERATION = static_cast<int32_t>(0xC0000090);
inline constexpr int32_t FLOAT_OVERFLOW = static_cast<int32_t>(0xC0000091);
inline constexpr int32_t FLOAT_STACK_CHECK = static_cast<int32_t>(0xC0000092);
inline constexpr int32_t FLOAT_UNDERFLOW = static_cast<int32_t>(0xC0000093);
inline constexpr int32_t INTEGER_DIVIDE_BY_ZERO = static_cast<int32_t>(0xC0000094);
inline constexpr int32_t INTEGER_OVERFLOW = static_cast<int32_t>(0xC0000095);
inline constexpr int32_t PRIVILEGED_INSTRUCTION = static_cast<int32_t>(0xC0000096);
inline constexpr int32_t STACK_OVERFLOW = static_cast<int32_t>(0xC00000FD);
inline constexpr int32_t LANGUAGE_EXCEPTION = static_cast<int32_t>(0xE06D7363);
}  // namespace MAIN_EXCEPTION

// Describes a fault to its reporter. Valid only during that call.
struct EXCEPTION_POINTERS {
    int32_t code;         // one of MAIN_EXCEPTION
    const void* address;  // of the faulting instruction
    void* context;        // the interrupted thread's ucontext_t
};

// The result with which a reporter resumes the interrupted code. Any other ends the process.
inline constexpr int32_t MAIN_CONTINUE_EXECUTION = -1;
