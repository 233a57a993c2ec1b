#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "trelk/nuk/thr/thr_export.h"

// The values of THR_NAMED_PIPE::get_error.
enum THR_PIPE_ERROR : int32_t {
    THR_PIPE_ERROR_NONE = 0,
    THR_PIPE_ERROR_NOT_FOUND = 2,        // no pipe has that name
    THR_PIPE_ERROR_ACCESS_DENIED = 5,    // name in use, wrong direction, or another user's pipe
    THR_PIPE_ERROR_INVALID_HANDLE = 6,   // neither created nor opened
    THR_PIPE_ERROR_SYSTEM = 31,          // any other failure of the system; errno tells which
    THR_PIPE_ERROR_PEER_GONE = 109,      // the other end is closed
    THR_PIPE_ERROR_BUSY = 231,           // the pipe has its one client already
    THR_PIPE_ERROR_NO_DATA = 232,        // nothing to read yet
    THR_PIPE_ERROR_MORE_DATA = 234,      // the rest of the message follows in the next read
    THR_PIPE_ERROR_CONNECTED = 535,      // the client came before connect was called
    THR_PIPE_ERROR_NOT_CONNECTED = 536,  // no client has come yet
};

class THR_PIPE_END;

// One end of a one-way pipe between two processes of the same user. Messages keep their bounds.
//
//     server: create(),   connect(),   write(), remove()      client: open(),   read(),  close()
//     server: create_r(), connect_r(), read(),  remove()      client: open_w(), write(), close()
//
// A failed call returns false or -1 and leaves its reason in get_error(); no signal is raised.
// Not thread-safe: one thread at a time may use an object.
class THR_EXPORT THR_NAMED_PIPE {
public:
    // Without a name, or with an empty one, create and create_r pick the lowest free "zpipe<number>".
    THR_NAMED_PIPE();
    explicit THR_NAMED_PIPE(const char* name);

    // Closes this end, and so removes a pipe that this object created.
    ~THR_NAMED_PIPE();

    THR_NAMED_PIPE(const THR_NAMED_PIPE&) = delete;
    THR_NAMED_PIPE& operator=(const THR_NAMED_PIPE&) = delete;

    // Makes the server end for writing. Its connect waits for a client.
    bool create();

    // Makes the server end for reading. It never waits: connect fails until a client has come, and read fails with
    // THR_PIPE_ERROR_NO_DATA until a message has.
    bool create_r();

    // True once a client is connected. The two names do the same.
    bool connect();
    bool connect_r();

    // Waits for a client at most that long, on either kind of server end.
    bool connect_for(std::chrono::milliseconds timeout);

    // Opens the client end for reading, or for writing. Fails at once when the pipe does not exist, and waits up to 20
    // seconds for one that has another client.
    bool open();
    bool open_w();

    // Reads one message, or as much of it as fits (THR_PIPE_ERROR_MORE_DATA). Returns the byte count or -1.
    int read(void* buffer, uint64_t size);

    // As read, but never waits and leaves the data in the pipe; 0 when no message has come.
    int peek(void* buffer, uint64_t size);

    // Sends one message. Returns the byte count or -1.
    int write(const void* buffer, uint64_t size);

    // Closes this end.
    bool close();

    // Ends the connection, closes the server end and frees the name. The client can still read what was written.
    bool remove();

    // The THR_PIPE_ERROR of the last call that set one. A success does not clear it.
    [[nodiscard]] int get_error() const;

    // Null until an object without a name has picked one.
    [[nodiscard]] const char* get_name() const;

private:
    static constexpr int THR_MAX_SYNTH_PIPE = 255;
    static constexpr int THR_PIPE_TIMEOUT = 20000;  // milliseconds

    bool create_server(const std::string& name, bool inbound);
    bool create_synthesized(bool inbound);
    bool open_client(bool inbound);
    bool accept_client(std::optional<std::chrono::milliseconds> timeout);
    int receive(void* buffer, uint64_t size, bool consume);
    [[nodiscard]] bool is_server() const;

    // Both keep a failure for get_error and return whether there was none.
    bool require(bool has_suitable_end);
    bool record(THR_PIPE_ERROR error);

    std::string m_name;
    bool m_synthesize = false;
    int32_t m_last_error = THR_PIPE_ERROR_NONE;
    std::unique_ptr<THR_PIPE_END> m_pipe_handle;
};
