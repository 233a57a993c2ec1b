#include "trelk/nuk/clw/internal/clw_lzma18_stream.h"

#include <algorithm>

namespace {

// The avail_in that keeps the caller calling while compressed bytes wait.
constexpr uint64_t OUTPUT_PENDING = 1;

}  // namespace

CLW_LZMA18_STREAM::~CLW_LZMA18_STREAM() {
    if (m_mode == MODE::ENCODER) {
        m_codec.lzma_destroy_encoder();
    } else if (m_mode == MODE::DECODER) {
        m_codec.lzma_destroy_decoder();
    }
}

int CLW_LZMA18_STREAM::init_encoder(int /*level*/) {
    m_mode = MODE::ENCODER;
    m_codec.lzma_create_encoder();
    return reset_encoder();
}

int CLW_LZMA18_STREAM::init_decoder() {
    m_mode = MODE::DECODER;
    return reset_decoder();
}

int CLW_LZMA18_STREAM::reset_encoder() {
    restart();
    return CLW_OK;
}

int CLW_LZMA18_STREAM::reset_decoder() {
    restart();
    m_codec.lzma_create_decoder();  // it may stand in the middle of the old data
    return CLW_OK;
}

int CLW_LZMA18_STREAM::encode(bool finish) {
    if (!m_accepting_input) {
        deliver_output();
        if (m_stream.avail_out != 0) {
            m_stream.avail_in = 0;
        }
        return CLW_OK;
    }
    copy_input();
    skip_input();
    if (finish) {
        m_codec.lzma_compress1(m_output, m_input, true);
        m_input.clear();
        m_accepting_input = false;
        m_stream.avail_in = OUTPUT_PENDING;
    }
    return CLW_OK;
}

int CLW_LZMA18_STREAM::decode(bool /*finish*/) {
    if (m_stream.avail_in == 0) {
        return CLW_OK;
    }
    if (m_accepting_input) {
        copy_input();
        m_accepting_input = false;
    }
    const bool damaged = m_codec.lzma_uncompress2(m_output, m_input, m_stream.avail_out) != 0;
    m_delivered = 0;
    deliver_output();
    if (damaged) {
        return CLW_FAILURE;
    }
    if (m_codec.get_consumed() == m_stream.avail_in) {
        skip_input();
        m_input.clear();
        m_codec.clear_consumed();
        m_accepting_input = true;
    }
    return CLW_OK;
}

void CLW_LZMA18_STREAM::restart() {
    m_input.clear();
    m_output.clear();
    m_stream.total_in = 0;
    m_stream.total_out = 0;
    m_accepting_input = true;
    m_delivered = 0;
}

void CLW_LZMA18_STREAM::copy_input() {
    m_input.insert(m_input.end(), m_stream.next_in, m_stream.next_in + m_stream.avail_in);
}

void CLW_LZMA18_STREAM::skip_input() {
    m_stream.next_in += m_stream.avail_in;
    m_stream.total_in += m_stream.avail_in;
    m_stream.avail_in = 0;
}

void CLW_LZMA18_STREAM::deliver_output() {
    const size_t count = std::min(m_output.size() - m_delivered, m_stream.avail_out);
    m_stream.next_out = std::copy_n(m_output.data() + m_delivered, count, m_stream.next_out);
    m_stream.avail_out -= count;
    m_stream.total_out += count;
    m_delivered += count;
}
