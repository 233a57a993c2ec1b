#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "trelk/nuk/thr/internal/thr_spawn.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

// A handle is its descriptor plus one, so that none is 0.
THR_PIPE_HANDLE handle_of(int descriptor) {
    return static_cast<THR_PIPE_HANDLE>(descriptor) + 1;
}

int descriptor_of(THR_PIPE_HANDLE pipe) {
    return pipe == 0 || pipe > INT_MAX ? -1 : static_cast<int>(pipe - 1);
}

template <class COUNT>
void store(COUNT* destination, ssize_t count) {
    if (destination != nullptr) {
        *destination = static_cast<COUNT>(count < 0 ? 0 : count);
    }
}

// Keeps the calling thread's writes from raising SIGPIPE, without touching the process's handler.
class SIGPIPE_SHIELD {
public:
    SIGPIPE_SHIELD() {
        sigemptyset(&m_sigpipe);
        sigaddset(&m_sigpipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_sigpipe, &m_previous_mask);
        sigset_t pending;
        sigpending(&pending);
        m_was_pending = sigismember(&pending, SIGPIPE) == 1;
    }

    ~SIGPIPE_SHIELD() {
        if (!m_was_pending) {
            const timespec no_wait{};
            TEMP_FAILURE_RETRY(sigtimedwait(&m_sigpipe, nullptr, &no_wait));
        }
        pthread_sigmask(SIG_SETMASK, &m_previous_mask, nullptr);
    }

    SIGPIPE_SHIELD(const SIGPIPE_SHIELD&) = delete;
    SIGPIPE_SHIELD& operator=(const SIGPIPE_SHIELD&) = delete;

private:
    sigset_t m_sigpipe;
    sigset_t m_previous_mask;
    bool m_was_pending;
};

}  // namespace

THR_PIPE_HANDLE thr_make_pipe_handle(OSI_DESCRIPTOR descriptor) {
    return handle_of(descriptor.release());
}

int thr_process_peek(THR_PIPE_HANDLE pipe, int32_t* available) {
    store(available, 0);
    pollfd request{.fd = descriptor_of(pipe), .events = POLLIN, .revents = 0};
    int byte_count = 0;
    // Polls first: a pipe that is readable and then proves empty has reached its end.
    if (TEMP_FAILURE_RETRY(poll(&request, 1, 0)) < 0 || ioctl(request.fd, FIONREAD, &byte_count) != 0) {
        return errno;
    }
    store(available, byte_count > 0 ? 1 : 0);
    return byte_count == 0 && request.revents != 0 ? EPIPE : 0;
}

int thr_process_wait_readable(THR_PIPE_HANDLE pipe, int timeout_ms) {
    pollfd request{.fd = descriptor_of(pipe), .events = POLLIN, .revents = 0};
    return poll(&request, 1, timeout_ms) > 0 ? 1 : 0;
}

int thr_process_read(THR_PIPE_HANDLE pipe, void* buffer, uint32_t size, uint32_t* bytes_read) {
    const ssize_t count = TEMP_FAILURE_RETRY(read(descriptor_of(pipe), buffer, size));
    store(bytes_read, count);
    if (count < 0) {
        return errno;
    }
    return count == 0 && size != 0 ? EPIPE : 0;
}

int thr_process_write(THR_PIPE_HANDLE pipe, const void* buffer, uint32_t size, uint32_t* bytes_written) {
    const SIGPIPE_SHIELD shield;
    const bool written = osi_write_all(descriptor_of(pipe), {static_cast<const char*>(buffer), size});
    store(bytes_written, written ? size : 0);
    return written ? 0 : errno;
}

int thr_process_close_pipe(THR_PIPE_HANDLE pipe) {
    close(descriptor_of(pipe));
    return 0;
}

THR_PIPE_HANDLE thr_process_get_stdin() {
    return handle_of(STDIN_FILENO);
}
