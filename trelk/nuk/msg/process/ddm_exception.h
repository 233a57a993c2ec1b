#pragma once

#include "trelk/nuk/msg/msg_export.h"

// The base of the design database's exceptions. msg_exe_main posts the text of one that nothing else catches.
class MSG_EXPORT DDM_EXCEPTION {
public:
    virtual ~DDM_EXCEPTION() = default;

    // Valid for as long as the exception lives.
    [[nodiscard]] virtual const char* what() const = 0;
};
