#pragma once
// Shared by the fuzz targets.
//
// The framework's libraries catch fatal signals and unhandled exceptions and end the process with a report of their
// own. Under the fuzzer that report would hide the finding: fuzz_process_init() hands those signals back to the
// sanitizer and the fuzzer, and turns an exception that escapes a target into an abort, which they record with its
// input. Call it from LLVMFuzzerInitialize. A program linked with this library also aborts where the framework would
// end the process at once with a failing exit code, after an internal error for instance.
//
// Readers that take a file name are fed through a scratch directory of the process's own, which is also its HOME and
// its working directory, and which goes away when the process ends normally. Not thread-safe: a fuzz target runs on
// one thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

void fuzz_process_init();

// The same for a target whose seeds the framework writes itself: with "-write_seeds=<folder>" among the arguments, it
// then calls the writer with the folder and ends the process. Call it from LLVMFuzzerInitialize.
void fuzz_process_init(int* argc, char*** argv, void (*seed_writer)(const std::string& folder));

// The scratch directory, made on first use.
const std::string& fuzz_scratch_directory();

// Replaces <scratch>/<leaf> with the bytes and returns its full name.
std::string fuzz_write_file(std::string_view leaf, std::span<const uint8_t> bytes);

// The seed-writing half of the call above, for a target that has called fuzz_process_init() already.
void fuzz_write_seeds_if_asked(int argc, char** argv, void (*writer)(const std::string& folder));

// Replaces <folder>/<leaf> with the bytes.
void fuzz_write_seed(const std::string& folder, std::string_view leaf, std::string_view bytes);

// For a property of the reader that must hold: when it does not, says what it is, shows the text, and aborts, so that
// the fuzzer keeps the input.
void fuzz_require(bool holds, std::string_view what, std::string_view shown = {});

// The same for two texts that must be equal: shows both.
void fuzz_require_same(std::string_view what, std::string_view first, std::string_view second);

// A server on a loopback port that answers every connection with the bytes last given to answer(): it reads the
// request up to its empty line, writes the answer and closes. It serves until it is destroyed.
class FUZZ_LOOPBACK_SERVER {
public:
    FUZZ_LOOPBACK_SERVER();
    ~FUZZ_LOOPBACK_SERVER();
    FUZZ_LOOPBACK_SERVER(const FUZZ_LOOPBACK_SERVER&) = delete;
    FUZZ_LOOPBACK_SERVER& operator=(const FUZZ_LOOPBACK_SERVER&) = delete;

    // "http://127.0.0.1:<port>"
    std::string url() const;
    void answer(std::string_view bytes);

private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::mutex m_mutex;
    std::string m_answer;
    std::thread m_thread;
};

// The input as text, for readers that take a string.
inline std::string_view fuzz_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
