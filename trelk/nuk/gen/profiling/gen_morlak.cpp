#include "trelk/nuk/gen/profiling/gen_morlak.h"

#include <utility>

#include "trelk/nuk/thr/thr_mutex.h"

namespace {

struct DESTROY_MANAGER_AT_UNLOAD {
    ~DESTROY_MANAGER_AT_UNLOAD() { GEN_MORLAK_MANAGER::destroy(); }
};

const DESTROY_MANAGER_AT_UNLOAD s_manager_clean_up;

}  // namespace

struct GEN_MORLAK_MANAGER::IMPL {
    THR_MUTEX_OBJ mutex;
    std::uint64_t value = 0;
};

GEN_MORLAK_MANAGER* GEN_MORLAK_MANAGER::s_instance = nullptr;

GEN_MORLAK_MANAGER::GEN_MORLAK_MANAGER() : m_impl(std::make_unique<IMPL>()) {}
GEN_MORLAK_MANAGER::~GEN_MORLAK_MANAGER() = default;

GEN_MORLAK_MANAGER* GEN_MORLAK_MANAGER::get_or_create() {
    if (s_instance == nullptr) {
        s_instance = new GEN_MORLAK_MANAGER;
    }
    return s_instance;
}

void GEN_MORLAK_MANAGER::destroy() {
    delete std::exchange(s_instance, nullptr);
}

void GEN_MORLAK_MANAGER::pause() {}
void GEN_MORLAK_MANAGER::resume() {}

GEN_MORLAK_SCOPED_PROFILE::GEN_MORLAK_SCOPED_PROFILE() : m_record(std::make_unique<std::uint8_t>()) {}
GEN_MORLAK_SCOPED_PROFILE::~GEN_MORLAK_SCOPED_PROFILE() = default;

GEN_MORLAK_SCOPED_TASK::GEN_MORLAK_SCOPED_TASK(const char* /*domain*/, const char* /*name*/)
    : m_record(std::make_unique<std::uint64_t>()) {}
GEN_MORLAK_SCOPED_TASK::~GEN_MORLAK_SCOPED_TASK() = default;

void gen_morlak_enable() {}
void gen_morlak_disable() {}
