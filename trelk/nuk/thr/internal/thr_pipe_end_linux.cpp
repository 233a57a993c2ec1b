#include "trelk/nuk/thr/internal/thr_pipe_end.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "trelk/nuk/osi/osi_stable_hash.h"
#include "trelk/nuk/thr/internal/thr_pipe_end_directory.h"

using std::chrono::milliseconds;

namespace {

using MESSAGE_LENGTH = uint32_t;  // as the header of THR_PIPE_END holds it

constexpr size_t LONGEST_PLAIN_NAME = 64;
constexpr size_t RECEIVE_STEP = 256 * 1024;
constexpr int WITHOUT_LIMIT = -1;
constexpr int CLAIM_ATTEMPTS = 10;  // each lost only to a server that removed the claim at that moment

const char* direction_of(bool inbound) {
    return inbound ? "in" : "out";
}

// A name becomes part of file names only when it is short and harmless; any other is hashed, so that no name can
// lead out of the directory. A hashed one has a '#', which plain ones lack.
std::string file_stem(const std::string& name) {
    const bool is_plain = !name.empty() && name.size() <= LONGEST_PLAIN_NAME && name[0] != '.' &&
                          name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
                              std::string::npos;
    return is_plain ? name : fmt::format("#{:016x}", osi_stable_hash(name));
}

// Claims end in ".pipe" and sockets in ".sock", so that no name's files are another name's.
std::string claim_file(const std::string& name) {
    return file_stem(name) + ".pipe";
}

std::string socket_file(const std::string& name, bool inbound) {
    return file_stem(name) + '.' + direction_of(inbound) + ".sock";
}

// The socket file of a pipe in an opened directory.
class ADDRESS {
public:
    ADDRESS(const OSI_DESCRIPTOR& directory, const std::string& name, bool inbound) {
        const std::string path = thr_name_in_directory(directory, socket_file(name, inbound));
        m_size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.copy(m_address.sun_path, MAX_PATH));
    }

    // Both give no descriptor, with errno set, on failure.
    OSI_DESCRIPTOR bind() const { return attach(::bind); }
    OSI_DESCRIPTOR connect() const { return attach(::connect); }

private:
    static constexpr size_t MAX_PATH = sizeof(sockaddr_un::sun_path) - 1;

    OSI_DESCRIPTOR attach(int (*call)(int, const sockaddr*, socklen_t)) const {
        OSI_DESCRIPTOR socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket && call(socket.get(), reinterpret_cast<const sockaddr*>(&m_address), m_size) != 0) {
            socket.reset();
        }
        return socket;
    }

    sockaddr_un m_address{.sun_family = AF_UNIX, .sun_path = {}};
    socklen_t m_size;
};

// A lock on the whole claim, which dies with the descriptor, however its server ends.
flock whole_file(short type) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0, .l_pid = 0};
}

bool is_same_file(const OSI_DESCRIPTOR& opened, const OSI_DESCRIPTOR& directory, const std::string& file) {
    struct stat held {};
    struct stat named {};
    return fstat(opened.get(), &held) == 0 &&
           fstatat(directory.get(), file.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

THR_PIPE_ERROR error_from_errno() {
    switch (errno) {
        case EADDRINUSE:
            return THR_PIPE_ERROR_ACCESS_DENIED;
        case EPIPE:
        case ECONNRESET:
            return THR_PIPE_ERROR_PEER_GONE;
        default:
            return THR_PIPE_ERROR_SYSTEM;
    }
}

bool is_same_user(const OSI_DESCRIPTOR& connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// False also when a signal cuts the wait short.
bool becomes_readable(const OSI_DESCRIPTOR& socket, int timeout_ms) {
    pollfd request{.fd = socket.get(), .events = POLLIN, .revents = 0};
    return poll(&request, 1, timeout_ms) > 0;
}

THR_PIPE_ERROR send_all(const OSI_DESCRIPTOR& connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::send(connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (count < 0) {
            return error_from_errno();
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return THR_PIPE_ERROR_NONE;
}

// Takes what the socket holds, up to the size of the buffer; without `wait`, only what has already come.
THR_PIPE_ERROR receive_some(const OSI_DESCRIPTOR& connection, std::span<char> bytes, bool wait, size_t& count) {
    const ssize_t received =
        TEMP_FAILURE_RETRY(recv(connection.get(), bytes.data(), bytes.size(), wait ? 0 : MSG_DONTWAIT));
    count = received > 0 ? static_cast<size_t>(received) : 0;
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return THR_PIPE_ERROR_NO_DATA;
    }
    if (received <= 0) {
        return received == 0 ? THR_PIPE_ERROR_PEER_GONE : error_from_errno();
    }
    return THR_PIPE_ERROR_NONE;
}

}  // namespace

// A copy made by fork() alone only lets go of its descriptors: the files are the server's, whose lock on the claim
// they share.
THR_PIPE_END::~THR_PIPE_END() {
    if (is_server() && getpid() == m_server_process) {
        stop_listening();
        unlinkat(m_directory.get(), claim_file(m_name).c_str(), 0);  // while the lock still says it is ours
    }
}

THR_PIPE_ERROR THR_PIPE_END::serve() {
    m_directory = thr_open_pipe_directory();
    if (!m_directory) {
        return THR_PIPE_ERROR_SYSTEM;
    }
    if (const THR_PIPE_ERROR error = take_claim()) {
        return error;
    }
    // The claim is ours, so whatever sockets the name has are left over from a server that was killed.
    for (const bool inbound : {false, true}) {
        unlinkat(m_directory.get(), socket_file(m_name, inbound).c_str(), 0);
    }
    const std::string_view direction = direction_of(m_inbound);
    if (ftruncate(m_claim.get(), 0) != 0 || !osi_write_all(m_claim.get(), direction)) {
        m_claim.reset();
        return THR_PIPE_ERROR_SYSTEM;
    }
    return listen();
}

// A claim that its server removed while this process opened it is no longer the name's: the lock is taken again on
// the file that the name now leads to.
THR_PIPE_ERROR THR_PIPE_END::take_claim() {
    const std::string file = claim_file(m_name);
    for (int attempt = 0; attempt < CLAIM_ATTEMPTS; ++attempt) {
        OSI_DESCRIPTOR claim(openat(m_directory.get(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!claim) {
            return THR_PIPE_ERROR_SYSTEM;
        }
        flock lock = whole_file(F_WRLCK);
        if (fcntl(claim.get(), F_OFD_SETLK, &lock) != 0) {
            return errno == EAGAIN || errno == EACCES ? THR_PIPE_ERROR_ACCESS_DENIED : THR_PIPE_ERROR_SYSTEM;
        }
        if (is_same_file(claim, m_directory, file)) {
            m_claim = std::move(claim);
            m_server_process = getpid();
            return THR_PIPE_ERROR_NONE;
        }
    }
    return THR_PIPE_ERROR_ACCESS_DENIED;
}

// A backlog of 0 lets exactly one client queue.
THR_PIPE_ERROR THR_PIPE_END::listen() {
    m_listener = ADDRESS(m_directory, m_name, m_inbound).bind();
    if (m_listener && ::listen(m_listener.get(), 0) == 0) {
        return THR_PIPE_ERROR_NONE;
    }
    const THR_PIPE_ERROR error = error_from_errno();
    stop_listening();
    return error;
}

// Later clients find no socket, and the claim tells them that the pipe is busy.
void THR_PIPE_END::stop_listening() {
    if (m_listener) {
        unlinkat(m_directory.get(), socket_file(m_name, m_inbound).c_str(), 0);
        m_listener.reset();
    }
}

THR_PIPE_ERROR THR_PIPE_END::accept_client(std::optional<milliseconds> timeout) {
    const auto start = std::chrono::steady_clock::now();
    while (!m_connection) {
        int wait_ms = WITHOUT_LIMIT;
        if (timeout) {
            const auto elapsed = std::chrono::floor<milliseconds>(std::chrono::steady_clock::now() - start);
            wait_ms = static_cast<int>(std::clamp<milliseconds::rep>((*timeout - elapsed).count(), 0, INT_MAX));
        }
        if (!m_listener) {
            return THR_PIPE_ERROR_INVALID_HANDLE;
        }
        if (becomes_readable(m_listener, wait_ms)) {
            if (const THR_PIPE_ERROR error = accept_pending()) {
                return error;
            }
        }
        if (!m_connection && wait_ms == 0) {
            return THR_PIPE_ERROR_NOT_CONNECTED;
        }
    }
    return THR_PIPE_ERROR_NONE;
}

// Turns away a client of another user and goes on listening on the same socket: its name stays taken as long as any
// connection made through it is open, so the stranger could otherwise keep the pipe from ever listening again.
THR_PIPE_ERROR THR_PIPE_END::accept_pending() {
    OSI_DESCRIPTOR client(accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client) {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED ? THR_PIPE_ERROR_NONE
                                                                                : error_from_errno();
    }
    if (!is_same_user(client)) {
        return THR_PIPE_ERROR_NONE;
    }
    // No further client may join; one that slipped into the queue meanwhile finds its connection closed.
    shutdown(m_listener.get(), SHUT_RD);
    while (OSI_DESCRIPTOR(accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC))) {
    }
    stop_listening();
    m_connection = std::move(client);
    return THR_PIPE_ERROR_NONE;
}

THR_PIPE_ERROR THR_PIPE_END::join() {
    m_directory = thr_open_pipe_directory();
    if (!m_directory) {
        return THR_PIPE_ERROR_SYSTEM;
    }
    if (OSI_DESCRIPTOR connection = ADDRESS(m_directory, m_name, m_inbound).connect()) {
        if (!is_same_user(connection)) {
            return THR_PIPE_ERROR_ACCESS_DENIED;
        }
        fcntl(connection.get(), F_SETFL, 0);  // blocking from here on
        m_connection = std::move(connection);
        return THR_PIPE_ERROR_NONE;
    }
    if (errno != ECONNREFUSED && errno != EAGAIN && errno != ENOENT) {
        return error_from_errno();
    }
    // No listener: a live server holds its claim locked, and has written its direction into it.
    const OSI_DESCRIPTOR claim(
        openat(m_directory.get(), claim_file(m_name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    flock lock = whole_file(F_RDLCK);
    if (!claim || fcntl(claim.get(), F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
        return THR_PIPE_ERROR_NOT_FOUND;
    }
    // A server that is still starting has not written it yet.
    char direction[4] = {};
    const ssize_t length = pread(claim.get(), direction, sizeof direction - 1, 0);
    const bool runs_other_way = length > 0 && std::string_view(direction) != direction_of(m_inbound);
    return runs_other_way ? THR_PIPE_ERROR_ACCESS_DENIED : THR_PIPE_ERROR_BUSY;
}

// A server need not have called connect to talk to a client that has come.
THR_PIPE_ERROR THR_PIPE_END::prepare_transfer(bool reading) {
    const bool is_reading_end = is_server() == m_inbound;
    return reading == is_reading_end ? accept_client(milliseconds::zero()) : THR_PIPE_ERROR_ACCESS_DENIED;
}

THR_PIPE_ERROR THR_PIPE_END::send(std::string_view message) {
    if (const THR_PIPE_ERROR error = prepare_transfer(false)) {
        return error;
    }
    const auto length = static_cast<MESSAGE_LENGTH>(message.size());
    return send_all(m_connection, std::string(reinterpret_cast<const char*>(&length), sizeof length).append(message));
}

// An end that does not wait takes only what has come of a message, keeps it, and goes on from there at the next call:
// a writer that stops halfway must not hold up its reader.
THR_PIPE_ERROR THR_PIPE_END::fetch_message(bool wait) {
    while (m_header_size < sizeof(MESSAGE_LENGTH)) {
        size_t count = 0;
        const THR_PIPE_ERROR error =
            receive_some(m_connection, std::span(m_header).subspan(m_header_size), wait, count);
        m_header_size += count;
        if (error) {
            return error;
        }
    }
    MESSAGE_LENGTH length = 0;
    std::memcpy(&length, m_header.data(), sizeof length);
    // The length is only the peer's word, so memory is taken as the bytes really arrive.
    while (m_body.size() < length) {
        const size_t received = m_body.size();
        m_body.resize(std::min<size_t>(length, received + RECEIVE_STEP));
        size_t count = 0;
        const THR_PIPE_ERROR error = receive_some(m_connection, std::span(m_body).subspan(received), wait, count);
        m_body.resize(received + count);
        if (error) {
            return error;
        }
    }
    m_message = std::exchange(m_body, {});
    m_message_offset = 0;
    m_header_size = 0;
    return THR_PIPE_ERROR_NONE;
}

THR_PIPE_ERROR THR_PIPE_END::receive(std::span<char> buffer, bool consume, size_t& count) {
    THR_PIPE_ERROR error = prepare_transfer(true);
    if (!error && !m_message) {
        error = fetch_message(consume && waits());
    }
    if (error) {
        return error;
    }
    count = m_message->copy(buffer.data(), buffer.size(), m_message_offset);
    const bool has_more = m_message_offset + count < m_message->size();
    if (consume) {
        m_message_offset += count;
        if (!has_more) {
            m_message.reset();
        }
    }
    return has_more ? THR_PIPE_ERROR_MORE_DATA : THR_PIPE_ERROR_NONE;
}
