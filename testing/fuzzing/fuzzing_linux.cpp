#include "testing/fuzzing/fuzzing.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <typeinfo>

namespace {

[[noreturn]] void abort_with_exception() {
    const std::exception_ptr escaped = std::current_exception();
    try {
        if (escaped) {
            std::rethrow_exception(escaped);
        }
        std::fputs("fuzz target: terminate called without an exception\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz target: uncaught %s: %s\n", typeid(error).name(), error.what());
    } catch (...) {
        std::fputs("fuzz target: uncaught exception of an unknown type\n", stderr);
    }
    std::abort();
}

struct SCRATCH {
    std::string path;

    SCRATCH() {
        std::string name = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::perror("fuzz target: mkdtemp");
            std::abort();
        }
        path = name;
    }
    ~SCRATCH() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

// Stands in front of the C library's function. The framework ends a process after an internal error or a fatal report
// at once, past the fuzzer; ending it with an abort instead keeps the input. The fuzzer's own codes (for an error, a
// time-out, memory and an interruption) and its exit after the report go through.
extern "C" __attribute__((visibility("default"))) void _Exit(int code) {
    constexpr int FUZZER_CODES[] = {77, 70, 71, 72};
    static std::atomic<bool> aborted = false;
    if (code != 0 && std::find(std::begin(FUZZER_CODES), std::end(FUZZER_CODES), code) == std::end(FUZZER_CODES) &&
        !aborted.exchange(true)) {
        std::fprintf(stderr, "fuzz target: the process was ending at once with exit code %d\n", code);
        std::abort();
    }
    syscall(SYS_exit_group, code);
    __builtin_unreachable();
}

const std::string& fuzz_scratch_directory() {
    static const SCRATCH scratch;
    return scratch.path;
}

void fuzz_process_init() {
    for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
    std::set_terminate(abort_with_exception);
    const std::string& scratch = fuzz_scratch_directory();
    setenv("HOME", scratch.c_str(), 1);
    if (chdir(scratch.c_str()) != 0) {
        std::perror("fuzz target: chdir");
        std::abort();
    }
}

void fuzz_process_init(int* argc, char*** argv, void (*seed_writer)(const std::string& folder)) {
    fuzz_process_init();
    fuzz_write_seeds_if_asked(*argc, *argv, seed_writer);
}

namespace {

void write_whole(const std::string& path, std::span<const uint8_t> bytes) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        std::perror("fuzz target: open");
        std::abort();
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0) {
            std::perror("fuzz target: write");
            std::abort();
        }
        written += static_cast<size_t>(step);
    }
    close(descriptor);
}

}  // namespace

void fuzz_write_seeds_if_asked(int argc, char** argv, void (*writer)(const std::string& folder)) {
    constexpr std::string_view OPTION = "-write_seeds=";
    for (int index = 1; index < argc; ++index) {
        if (const std::string_view argument = argv[index]; argument.starts_with(OPTION)) {
            writer(std::string(argument.substr(OPTION.size())));
            std::exit(0);
        }
    }
}

void fuzz_write_seed(const std::string& folder, std::string_view leaf, std::string_view bytes) {
    write_whole(folder + "/" + std::string(leaf), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

void fuzz_require(bool holds, std::string_view what, std::string_view shown) {
    if (!holds) {
        std::fprintf(stderr, "fuzz target: %.*s does not hold\n%.*s\n", static_cast<int>(what.size()), what.data(),
                     static_cast<int>(shown.size()), shown.data());
        std::abort();
    }
}

void fuzz_require_same(std::string_view what, std::string_view first, std::string_view second) {
    if (first != second) {
        std::fprintf(stderr, "fuzz target: %.*s differ:\n%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                     static_cast<int>(first.size()), first.data(), static_cast<int>(second.size()), second.data());
        std::abort();
    }
}

std::string fuzz_write_file(std::string_view leaf, std::span<const uint8_t> bytes) {
    std::string path = fuzz_scratch_directory() + "/" + std::string(leaf);
    write_whole(path, bytes);
    return path;
}

FUZZ_LOOPBACK_SERVER::FUZZ_LOOPBACK_SERVER() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("fuzz target: loopback server");
        std::abort();
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FUZZ_LOOPBACK_SERVER::~FUZZ_LOOPBACK_SERVER() {
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

std::string FUZZ_LOOPBACK_SERVER::url() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FUZZ_LOOPBACK_SERVER::answer(std::string_view bytes) {
    const std::lock_guard lock(m_mutex);
    m_answer = bytes;
}

void FUZZ_LOOPBACK_SERVER::serve() {
    constexpr int POLL_MS = 50;
    constexpr size_t REQUEST_LIMIT = 1 << 16;
    while (!m_stopping) {
        pollfd waiting = {m_listener, POLLIN, 0};
        if (poll(&waiting, 1, POLL_MS) <= 0) {
            continue;
        }
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < REQUEST_LIMIT) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(got));
        }
        std::string answer;
        {
            const std::lock_guard lock(m_mutex);
            answer = m_answer;
        }
        for (size_t sent = 0; sent < answer.size();) {
            const ssize_t step = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (step <= 0) {
                break;
            }
            sent += static_cast<size_t>(step);
        }
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}
