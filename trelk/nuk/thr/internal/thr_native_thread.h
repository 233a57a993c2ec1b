#pragma once

#include <pthread.h>

#include <cstddef>

// The system's side of one thread. Each call returns false, with errno set, on failure.
class THR_NATIVE_THREAD {
public:
    // A stack size below the system's default gives the default.
    [[nodiscard]] bool start(void* (*routine)(void*), void* argument, size_t stack_size);

    [[nodiscard]] bool join();
    [[nodiscard]] bool detach();

private:
    pthread_t m_thread{};
};
