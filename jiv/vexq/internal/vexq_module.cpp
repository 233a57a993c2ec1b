#include "jiv/vexq/internal/vexq_module.h"

#include "trelk/nuk/msg/crash/msg_internal_error.h"

VEXQ_MODULE::VEXQ_MODULE(const char* name, std::source_location caller)
    : m_handle(thr_drl_load(name)), m_caller(caller) {
    if (m_handle == 0) {
        fail();
    }
}

VEXQ_MODULE::~VEXQ_MODULE() {
    thr_drl_unload(m_handle);
}

void* VEXQ_MODULE::find(const char* name) const {
    void* address = thr_drl_find_function(m_handle, name);
    if (address == nullptr) {
        fail();
    }
    return address;
}

void VEXQ_MODULE::fail() const {
    MSG_INTERNAL_ERROR::report(thr_drl_get_error(), "VEXQ", m_caller.file_name(), static_cast<int>(m_caller.line()));
}
