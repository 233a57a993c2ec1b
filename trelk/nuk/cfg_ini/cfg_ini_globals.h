#pragma once

// Objects that follow an INI variable, for code that is too hot for a query by name.
//
//     static CFG_INI_INT s_retries("net_retries", 3);
//     for (int attempt = 0; attempt < s_retries; ++attempt) { ... }
//
// An object is refreshed whenever its variable is set under exactly its name (letter case included) and reset when the
// store is closed. The name is kept by pointer and must outlive the object.

#include <atomic>
#include <string>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"

// Derive from this class to be told of changes. Both notifications arrive on the thread that changes the store, with
// the store locked; they may query it. Constructing the base reads no file.
class CFG_INI_EXPORT CFG_INI_CALLBACK {
public:
    explicit CFG_INI_CALLBACK(const char* name);
    CFG_INI_CALLBACK(const CFG_INI_CALLBACK&) = delete;
    CFG_INI_CALLBACK& operator=(const CFG_INI_CALLBACK&) = delete;
    virtual ~CFG_INI_CALLBACK();

    // The variable was set.
    virtual void refresh();
    // The store was closed.
    virtual void reset_to_default();

protected:
    // A class whose objects come and go while other threads set variables must not be notified while it is half
    // built. It uses this constructor, ends its own with attach() and begins its destructor with detach().
    struct DETACHED {};
    CFG_INI_CALLBACK(const char* name, DETACHED) : m_name(name) {}
    void attach();
    void detach();

    const char* name() const { return m_name; }

private:
    const char* m_name;
};

// Holds the variable's reading, or the default while it has none. Reading is a plain load, safe on any thread.
template <typename T>
class CFG_INI_EXPORT CFG_INI_SCALAR : public CFG_INI_CALLBACK {
public:
    CFG_INI_SCALAR(const char* name, T default_value);
    ~CFG_INI_SCALAR() override;

    void refresh() override;
    void reset_to_default() override;

    operator T() const { return m_value.load(std::memory_order_relaxed); }

private:
    const T m_default;
    std::atomic<T> m_value;
};

using CFG_INI_BOOL = CFG_INI_SCALAR<bool>;
using CFG_INI_INT = CFG_INI_SCALAR<int>;
using CFG_INI_FLOAT = CFG_INI_SCALAR<float>;
using CFG_INI_DOUBLE = CFG_INI_SCALAR<double>;

// Holds the variable's text and keeps it through a close. Do not read it while another thread sets the variable.
class CFG_INI_EXPORT CFG_INI_STRING : public CFG_INI_CALLBACK {
public:
    explicit CFG_INI_STRING(const char* name);
    ~CFG_INI_STRING() override;

    void refresh() override;

    operator const std::string&() const { return m_value; }

private:
    std::string m_value;
};
