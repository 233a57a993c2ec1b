#pragma once

#include <source_location>

#include "trelk/nuk/thr/thr_drl.h"

// Keeps an optional module of the suite loaded. A module or function that cannot be found is an internal error with
// the loader's text, reported at the place that asked for the module.
class VEXQ_MODULE {
public:
    explicit VEXQ_MODULE(const char* name, std::source_location caller = std::source_location::current());
    ~VEXQ_MODULE();

    VEXQ_MODULE(const VEXQ_MODULE&) = delete;
    VEXQ_MODULE& operator=(const VEXQ_MODULE&) = delete;

    // Never null, and valid while this object lives.
    template <typename SIGNATURE>
    SIGNATURE* function(const char* name) const {
        return reinterpret_cast<SIGNATURE*>(find(name));
    }

private:
    void* find(const char* name) const;
    [[noreturn]] void fail() const;

    THR_DRL_HANDLE m_handle;
    std::source_location m_caller;
};
