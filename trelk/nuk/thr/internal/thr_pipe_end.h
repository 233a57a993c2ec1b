#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/thr/thr_named_pipe.h"

// The system's side of a named pipe: a local stream socket on which a length precedes each message.
//
// Its files lie in the user's private pipe directory (thr_pipe_end_directory.h). A server holds two: a claim, a file
// that it keeps locked while it lives, which keeps the name to one server and tells clients which way the pipe runs;
// and a listener for that direction, until the one client has come. A client that finds no listener tells a busy pipe
// from a missing one by the claim's lock. Files that a killed server left behind are taken over by the next one.
class THR_PIPE_END {
public:
    // `inbound` is the direction of the pipe as its server sees it.
    THR_PIPE_END(std::string name, bool inbound) : m_name(std::move(name)), m_inbound(inbound) {}

    ~THR_PIPE_END();
    THR_PIPE_END(const THR_PIPE_END&) = delete;
    THR_PIPE_END& operator=(const THR_PIPE_END&) = delete;

    bool is_server() const { return static_cast<bool>(m_claim); }

    // The reading end of an inbound pipe is the one end that does not wait.
    bool waits() const { return !(is_server() && m_inbound); }

    THR_PIPE_ERROR serve();

    // Waits without limit when there is no time-out. Succeeds when a client is connected, whenever it came.
    THR_PIPE_ERROR accept_client(std::optional<std::chrono::milliseconds> timeout);

    // One attempt to become the client.
    THR_PIPE_ERROR join();

    THR_PIPE_ERROR send(std::string_view message);

    // Copies from the current message, setting `count`. THR_PIPE_ERROR_MORE_DATA still copies.
    THR_PIPE_ERROR receive(std::span<char> buffer, bool consume, size_t& count);

private:
    THR_PIPE_ERROR take_claim();
    THR_PIPE_ERROR listen();
    void stop_listening();
    THR_PIPE_ERROR accept_pending();
    THR_PIPE_ERROR prepare_transfer(bool reading);
    THR_PIPE_ERROR fetch_message(bool wait);

    std::string m_name;
    bool m_inbound;
    OSI_DESCRIPTOR m_directory;
    OSI_DESCRIPTOR m_claim;
    int m_server_process = 0;  // the process that took the claim
    OSI_DESCRIPTOR m_listener;
    OSI_DESCRIPTOR m_connection;
    std::optional<std::string> m_message;  // taken off the socket, but not yet read to its end
    size_t m_message_offset = 0;
    // The next message, as far as it has come.
    std::array<char, sizeof(uint32_t)> m_header{};  // the length
    size_t m_header_size = 0;
    std::string m_body;
};
