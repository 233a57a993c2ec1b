#pragma once

#include <string>

#include "trelk/nuk/err/err_unwinder.h"

// Runs two unwinders side by side, answers with the first one's result and counts where they disagree. The counts are
// printed on standard output at exit.
//
// BRENVOX_UNWINDER_TESTER names the two, separated by a comma. Unless it names two available unwinders, construction
// ends the process with exit code -1.
class ERR_EXPORT ERR_UNWINDER_TESTER : public ERR_UNWINDER {
public:
    ERR_UNWINDER_TESTER();

    [[nodiscard]] const char* get_name() const override;
    int get_stack_trace(const void** counters, int capacity, int skip, void* context) override;

    static const char* name();

    // Creates the shared instance at the first call. Thread-safe.
    static ERR_UNWINDER* get_unwinder();

    // The shared instance once it has been created, else null.
    static ERR_UNWINDER_TESTER* tester_unwinder_singleton_p;

private:
    ERR_UNWINDER* m_unwinder1 = nullptr;  // the reference
    ERR_UNWINDER* m_unwinder2 = nullptr;  // the one under test
    std::string m_name1;
    std::string m_name2;
};
