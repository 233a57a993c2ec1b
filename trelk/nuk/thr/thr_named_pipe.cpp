#include "trelk/nuk/thr/thr_named_pipe.h"

#include <algorithm>
#include <climits>

#include "trelk/nuk/thr/internal/thr_pipe_end.h"
#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_thread.h"

using std::chrono::milliseconds;

namespace {

constexpr uint32_t BUSY_PAUSE_MS = 20;

// A byte count must fit in a result.
size_t limited(uint64_t size) {
    return std::min<uint64_t>(size, INT_MAX);
}

}  // namespace

THR_NAMED_PIPE::THR_NAMED_PIPE() : THR_NAMED_PIPE("") {}

THR_NAMED_PIPE::THR_NAMED_PIPE(const char* name) {
    THR_CHECK(name != 0);
    m_name = name;
    m_synthesize = m_name.empty();
}

THR_NAMED_PIPE::~THR_NAMED_PIPE() = default;

bool THR_NAMED_PIPE::create() {
    return m_synthesize ? create_synthesized(false) : create_server(m_name, false);
}

bool THR_NAMED_PIPE::create_r() {
    return m_synthesize ? create_synthesized(true) : create_server(m_name, true);
}

bool THR_NAMED_PIPE::connect() {
    return accept_client(std::nullopt);
}

bool THR_NAMED_PIPE::connect_r() {
    return connect();
}

bool THR_NAMED_PIPE::connect_for(milliseconds timeout) {
    return accept_client(timeout);
}

bool THR_NAMED_PIPE::open() {
    return open_client(false);
}

bool THR_NAMED_PIPE::open_w() {
    return open_client(true);
}

int THR_NAMED_PIPE::read(void* buffer, uint64_t size) {
    return receive(buffer, size, true);
}

int THR_NAMED_PIPE::peek(void* buffer, uint64_t size) {
    return receive(buffer, size, false);
}

int THR_NAMED_PIPE::write(const void* buffer, uint64_t size) {
    const std::string_view message(static_cast<const char*>(buffer), limited(size));
    return require(m_pipe_handle != nullptr) && record(m_pipe_handle->send(message)) ? static_cast<int>(message.size())
                                                                                     : -1;
}

bool THR_NAMED_PIPE::close() {
    const bool was_open = require(m_pipe_handle != nullptr);
    m_pipe_handle.reset();
    return was_open;
}

bool THR_NAMED_PIPE::remove() {
    return require(is_server()) && close();
}

int THR_NAMED_PIPE::get_error() const {
    return m_last_error;
}

const char* THR_NAMED_PIPE::get_name() const {
    return m_name.empty() ? nullptr : m_name.c_str();
}

bool THR_NAMED_PIPE::create_server(const std::string& name, bool inbound) {
    auto end = std::make_unique<THR_PIPE_END>(name, inbound);
    if (!record(end->serve())) {
        return false;
    }
    m_pipe_handle = std::move(end);
    return true;
}

bool THR_NAMED_PIPE::create_synthesized(bool inbound) {
    for (int number = 0; number < THR_MAX_SYNTH_PIPE; ++number) {
        if (const std::string name = "zpipe" + std::to_string(number); create_server(name, inbound)) {
            m_name = name;
            return true;
        }
        if (m_last_error != THR_PIPE_ERROR_ACCESS_DENIED) {
            break;
        }
    }
    return false;
}

bool THR_NAMED_PIPE::accept_client(std::optional<milliseconds> timeout) {
    if (!require(is_server())) {
        return false;
    }
    const THR_PIPE_ERROR at_once = m_pipe_handle->accept_client(milliseconds::zero());
    if (at_once == THR_PIPE_ERROR_NONE) {
        m_last_error = THR_PIPE_ERROR_CONNECTED;
        return true;
    }
    const bool may_wait = at_once == THR_PIPE_ERROR_NOT_CONNECTED && (timeout || m_pipe_handle->waits());
    return record(may_wait ? m_pipe_handle->accept_client(timeout) : at_once);
}

bool THR_NAMED_PIPE::open_client(bool inbound) {
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(THR_PIPE_TIMEOUT);
    auto end = std::make_unique<THR_PIPE_END>(m_name, inbound);
    while (!record(end->join())) {
        if (m_last_error != THR_PIPE_ERROR_BUSY || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        thr_msleep(BUSY_PAUSE_MS);
    }
    m_pipe_handle = std::move(end);
    return true;
}

int THR_NAMED_PIPE::receive(void* buffer, uint64_t size, bool consume) {
    if (!require(m_pipe_handle != nullptr)) {
        return -1;
    }
    size_t count = 0;
    const THR_PIPE_ERROR error = m_pipe_handle->receive({static_cast<char*>(buffer), limited(size)}, consume, count);
    if (error == THR_PIPE_ERROR_NO_DATA && !consume) {
        return 0;
    }
    return record(error) || error == THR_PIPE_ERROR_MORE_DATA ? static_cast<int>(count) : -1;
}

bool THR_NAMED_PIPE::is_server() const {
    return m_pipe_handle != nullptr && m_pipe_handle->is_server();
}

bool THR_NAMED_PIPE::require(bool has_suitable_end) {
    return record(has_suitable_end ? THR_PIPE_ERROR_NONE : THR_PIPE_ERROR_INVALID_HANDLE);
}

bool THR_NAMED_PIPE::record(THR_PIPE_ERROR error) {
    if (error != THR_PIPE_ERROR_NONE) {
        m_last_error = error;
    }
    return error == THR_PIPE_ERROR_NONE;
}
