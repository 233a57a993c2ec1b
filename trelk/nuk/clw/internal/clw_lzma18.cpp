#include "trelk/nuk/clw/internal/clw_lzma18.h"

#include <algorithm>
#include <bit>

#include "trelk/nuk/clw/internal/clw_check.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"

namespace {

constexpr uint32_t PRESET = 5;
constexpr uint64_t DECODER_MEMORY_LIMIT = 256 << 20;
constexpr uint64_t OUTPUT_STEP = 64 << 10;

// For the calls that no data can make fail.
void require_success(lzma_ret status) {
    if (status == LZMA_MEM_ERROR) {
        mem_out_of_memory();
    }
    CLW_CHECK(status == LZMA_OK || status == LZMA_STREAM_END);
}

}  // namespace

void LZMA18::lzma_create_decoder() {
    end();
    require_success(lzma_alone_decoder(&m_stream, DECODER_MEMORY_LIMIT));
}

void LZMA18::lzma_compress1(BYTES& out, const BYTES& in, bool finish) {
    if (!m_encoding) {
        start_encoder(finish ? in.size() : SIZE_MAX);
    }
    m_stream.next_in = in.data();
    m_stream.avail_in = in.size();
    require_success(run(out, UINT64_MAX, finish ? LZMA_FINISH : LZMA_RUN));
    m_encoding = !finish;
}

int LZMA18::lzma_uncompress2(BYTES& out, const BYTES& in, uint64_t max_out) {
    m_stream.next_in = in.data() + m_position;
    m_stream.avail_in = in.size() - m_position;
    const lzma_ret status = run(out, max_out, LZMA_RUN);
    m_position = in.size() - m_stream.avail_in;

    const bool ended = status == LZMA_STREAM_END;
    const bool drained = ended || out.size() < max_out;
    m_consumed = drained || in.empty() ? m_position : std::min(m_position, in.size() - 1);

    const bool sound = ended ? m_position == in.size() : status == LZMA_OK;
    return sound ? 0 : 1;
}

// A dictionary larger than the input would only cost time and memory, here and in the decoder.
void LZMA18::start_encoder(size_t input_size) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, PRESET);
    const size_t useful_size = std::clamp<size_t>(input_size, LZMA_DICT_SIZE_MIN, options.dict_size);
    options.dict_size = static_cast<uint32_t>(std::bit_ceil(useful_size));
    require_success(lzma_alone_encoder(&m_stream, &options));
}

// Codes the input into `out`, which grows step by step so that a generous limit costs nothing.
lzma_ret LZMA18::run(BYTES& out, uint64_t max_out, lzma_action action) {
    out.clear();
    while (out.size() < max_out) {
        const size_t filled = out.size();
        out.resize(filled + std::min(OUTPUT_STEP, max_out - filled));
        m_stream.next_out = out.data() + filled;
        m_stream.avail_out = out.size() - filled;
        const lzma_ret status = lzma_code(&m_stream, action);
        out.resize(out.size() - m_stream.avail_out);

        const bool wants_input = action == LZMA_RUN && m_stream.avail_out != 0;
        if (status != LZMA_OK || wants_input) {
            return status;
        }
    }
    return LZMA_OK;
}

void LZMA18::end() {
    lzma_end(&m_stream);
    m_encoding = false;
    clear_consumed();
}
