#include "trelk/nuk/cfg_ini/cfg_ini_globals.h"

#include <algorithm>
#include <map>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_registry.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"

namespace {

using CALLBACKS = std::vector<CFG_INI_CALLBACK*>;

// Never destroyed: objects of other libraries unregister at any point of the process's end.
std::map<std::string, CALLBACKS, std::less<>>& registry() {
    static BRENVOX_NO_DESTRUCTOR<std::map<std::string, CALLBACKS, std::less<>>> instance;
    return *instance;
}

// A notification may create and destroy other objects, so this walks a copy and skips those that have left.
void notify(const CALLBACKS& callbacks, void (CFG_INI_CALLBACK::*notification)()) {
    for (CFG_INI_CALLBACK* callback : CALLBACKS(callbacks)) {
        if (std::ranges::find(callbacks, callback) != callbacks.end()) {
            (callback->*notification)();
        }
    }
}

}  // namespace

void cfg_registry_refresh(std::string_view name) {
    if (const auto found = registry().find(name); found != registry().end()) {
        notify(found->second, &CFG_INI_CALLBACK::refresh);
    }
}

void cfg_registry_reset_all() {
    for (const auto& [name, callbacks] : registry()) {
        notify(callbacks, &CFG_INI_CALLBACK::reset_to_default);
    }
}

CFG_INI_CALLBACK::CFG_INI_CALLBACK(const char* name) : m_name(name) {
    attach();
}

CFG_INI_CALLBACK::~CFG_INI_CALLBACK() {
    detach();
}

void CFG_INI_CALLBACK::refresh() {}

void CFG_INI_CALLBACK::reset_to_default() {}

void CFG_INI_CALLBACK::attach() {
    const CFG_INI_LOCK lock;
    registry()[m_name].push_back(this);
}

void CFG_INI_CALLBACK::detach() {
    const CFG_INI_LOCK lock;
    std::erase(registry()[m_name], this);
}

template <typename T>
CFG_INI_SCALAR<T>::CFG_INI_SCALAR(const char* name, T default_value)
    : CFG_INI_CALLBACK(name, DETACHED()), m_default(default_value), m_value(default_value) {
    attach();
    CFG_INI_SCALAR::refresh();
}

template <typename T>
CFG_INI_SCALAR<T>::~CFG_INI_SCALAR() {
    detach();
}

template <typename T>
void CFG_INI_SCALAR<T>::refresh() {
    const CFG_INI_LOCK lock;
    m_value = cfg_get_value_as<T>(name(), m_default);
}

template <typename T>
void CFG_INI_SCALAR<T>::reset_to_default() {
    m_value = m_default;
}

template class CFG_INI_SCALAR<bool>;
template class CFG_INI_SCALAR<int>;
template class CFG_INI_SCALAR<float>;
template class CFG_INI_SCALAR<double>;

CFG_INI_STRING::CFG_INI_STRING(const char* name) : CFG_INI_CALLBACK(name, DETACHED()) {
    attach();
    CFG_INI_STRING::refresh();
}

CFG_INI_STRING::~CFG_INI_STRING() {
    detach();
}

void CFG_INI_STRING::refresh() {
    const CFG_INI_LOCK lock;
    m_value = cfg_get_value(name());
}
