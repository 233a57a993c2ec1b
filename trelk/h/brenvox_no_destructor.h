// Holds an object that is built in place and never destroyed: for a function's static object that other static
// objects, exit handlers or threads still running at exit may use after the end of main.
//
//     CACHE& cache() {
//         static BRENVOX_NO_DESTRUCTOR<CACHE> instance;  // built at the first call, thread-safely
//         return *instance;
//     }
//
// The object lives in the holder itself, so nothing is allocated; its destructor never runs, and what it owns is left
// to the end of the process. Header-only, and usable in every library.
#pragma once

#include <new>
#include <utility>

template <class T>
class BRENVOX_NO_DESTRUCTOR {
public:
    template <class... ARGS>
    explicit BRENVOX_NO_DESTRUCTOR(ARGS&&... arguments) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<ARGS>(arguments)...);
    }

    ~BRENVOX_NO_DESTRUCTOR() = default;

    BRENVOX_NO_DESTRUCTOR(const BRENVOX_NO_DESTRUCTOR&) = delete;
    BRENVOX_NO_DESTRUCTOR& operator=(const BRENVOX_NO_DESTRUCTOR&) = delete;

    T* get() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* get() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
