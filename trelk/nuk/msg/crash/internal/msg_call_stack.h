#pragma once

#include <array>
#include <string>

// The call stack of one report. Empty until captured.
class MSG_CALL_STACK {
public:
    // Builds the stack walker, so that a crash need not.
    static void prepare();

    // Captures the stack of a ucontext_t. For null it is the calling thread's, without this function and the given
    // number of its callers, which must not be inlined.
    [[gnu::noipa]] void capture(void* context, int skipped_callers);

    [[nodiscard]] int depth() const { return m_depth; }
    [[nodiscard]] const char* unwinder_name() const { return m_unwinder_name; }

    // One line for each frame, cut at 8000 characters.
    [[nodiscard]] std::string display_text() const;
    [[nodiscard]] std::string xml_text() const;

private:
    static constexpr int MAX_DEPTH = 100;

    std::array<const void*, MAX_DEPTH> m_counters = {};
    int m_depth = 0;
    const char* m_unwinder_name = "";
};
