#pragma once

// Drives a stream as a caller with fixed buffers does. Shared by the tests and the benchmarks.

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/clw/clw_compression_stream.h"

inline constexpr uint32_t MEBIBYTE = 1 << 20;

struct WINDOWS {
    uint32_t m_in = MEBIBYTE;
    uint32_t m_out = MEBIBYTE;
};

struct CODED {
    std::string m_bytes;
    int m_status = CLW_OK;   // of the last step
    bool m_runaway = false;  // the stream kept asking for steps long after the data should have been done
};

inline std::unique_ptr<CLW_COMPRESSION_STREAM> make_stream(CLW_COMPRESSION_TYPE type) {
    return std::unique_ptr<CLW_COMPRESSION_STREAM>(CLW_COMPRESSION_STREAM_FACTORY::create_stream(type));
}

// Feeds all the input, calling `step` with whether the window is the last, and stops at a failure or an end mark,
// or as a runaway after far more steps than the data can need.
template <typename STREAM, typename STEP>
CODED drive(STREAM& stream, std::string_view input, WINDOWS windows, STEP step) {
    CODED result;
    std::vector<uint8_t> buffer(windows.m_out);
    const size_t step_limit = 8 * (input.size() + 4096);
    size_t steps = 0;
    do {
        const std::string_view window = input.substr(0, windows.m_in);
        input.remove_prefix(window.size());
        stream.set_next_in(reinterpret_cast<const uint8_t*>(window.data()));
        stream.set_avail_in(static_cast<uint32_t>(window.size()));
        do {
            stream.set_next_out(buffer.data());
            stream.set_avail_out(windows.m_out);
            result.m_status = step(input.empty());
            result.m_bytes.append(reinterpret_cast<const char*>(buffer.data()), stream.get_next_out() - buffer.data());
            if (result.m_status == CLW_FAILURE || result.m_status == CLW_STREAM_END) {
                return result;
            }
            if (++steps > step_limit) {
                result.m_runaway = true;
                return result;
            }
        } while (stream.get_avail_in() != 0 || stream.get_avail_out() == 0);
    } while (!input.empty());
    return result;
}

template <typename STREAM>
CODED encode_all(STREAM& stream, std::string_view input, WINDOWS windows = {}) {
    return drive(stream, input, windows, [&](bool last) { return stream.encode(last); });
}

template <typename STREAM>
CODED decode_all(STREAM& stream, std::string_view input, WINDOWS windows = {}) {
    return drive(stream, input, windows, [&](bool) { return stream.decode(false); });
}

// Compresses to about a quarter.
inline std::string sample_text(size_t size) {
    std::mt19937 random(1);
    std::string text;
    while (text.size() < size) {
        text += "node_" + std::to_string(random() % 5000) + (random() % 4 == 0 ? ";\n" : " -> ");
    }
    return text.substr(0, size);
}

inline lzma_mt threaded_options(uint32_t preset, uint64_t block_size) {
    lzma_mt options{};
    options.threads = 4;
    options.preset = preset;
    options.block_size = block_size;
    options.check = LZMA_CHECK_CRC32;
    return options;
}
