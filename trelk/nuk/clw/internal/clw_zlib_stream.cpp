#include "trelk/nuk/clw/internal/clw_zlib_stream.h"

#include <algorithm>

namespace {

int to_result(int status) {
    return status == Z_OK ? CLW_OK : CLW_FAILURE;
}

}  // namespace

CLW_ZLIB_STREAM::CLW_ZLIB_STREAM() {
    m_stream.zalloc = compression_alloc_uint;
    m_stream.zfree = compression_free;
}

CLW_ZLIB_STREAM::~CLW_ZLIB_STREAM() {
    end_codec();
}

int CLW_ZLIB_STREAM::init_encoder(int level) {
    end_codec();
    m_mode = MODE::ENCODER;
    restart_stage();
    return to_result(deflateInit(&m_stream, level));
}

int CLW_ZLIB_STREAM::init_decoder() {
    end_codec();
    m_mode = MODE::DECODER;
    return to_result(inflateInit(&m_stream));
}

int CLW_ZLIB_STREAM::reset_encoder() {
    deflateReset(&m_stream);
    restart_stage();
    return CLW_OK;
}

int CLW_ZLIB_STREAM::reset_decoder() {
    inflateReset(&m_stream);
    return CLW_OK;
}

int CLW_ZLIB_STREAM::encode(bool finish) {
    const bool owed = m_owe_empty_call;
    m_owe_empty_call = false;
    if (m_staged_begin != m_staged_end) {
        deliver_staged();
        const bool flushed = m_flush_done && m_staged_begin == m_staged_end;
        if (flushed) {
            m_flush_done = false;
            m_owe_empty_call = m_stream.avail_out == 0;
        }
        if (m_staged_begin != m_staged_end || m_stream.avail_out == 0 || flushed) {
            return CLW_OK;
        }
    } else if (owed && m_stream.avail_in == 0) {
        return CLW_OK;
    }
    m_flush_done = false;
    if (finish && m_stream.avail_out < m_stage.size()) {
        return finish_through_stage();
    }
    // Not Z_FINISH: database files hold their sections in this open-ended form.
    return to_result(deflate(&m_stream, finish ? Z_FULL_FLUSH : Z_NO_FLUSH));
}

int CLW_ZLIB_STREAM::finish_through_stage() {
    int status = Z_OK;
    while (m_stream.avail_out != 0) {
        uint8_t* const next_out = m_stream.next_out;
        const uInt avail_out = m_stream.avail_out;
        m_stream.next_out = m_stage.data();
        m_stream.avail_out = static_cast<uInt>(m_stage.size());
        status = deflate(&m_stream, Z_FULL_FLUSH);
        const bool flushed = m_stream.avail_out != 0 && m_stream.avail_in == 0;
        m_staged_begin = 0;
        m_staged_end = m_stage.size() - m_stream.avail_out;
        m_stream.next_out = next_out;
        m_stream.avail_out = avail_out;
        deliver_staged();
        if (status != Z_OK) {
            break;
        }
        if (flushed) {
            if (m_staged_begin == m_staged_end) {
                m_owe_empty_call = m_stream.avail_out == 0;
            } else {
                m_flush_done = true;
            }
            break;
        }
    }
    return to_result(status);
}

void CLW_ZLIB_STREAM::restart_stage() {
    m_staged_begin = m_staged_end = 0;
    m_flush_done = m_owe_empty_call = false;
}

void CLW_ZLIB_STREAM::deliver_staged() {
    const size_t count = std::min<size_t>(m_staged_end - m_staged_begin, m_stream.avail_out);
    m_stream.next_out = std::copy_n(m_stage.data() + m_staged_begin, count, m_stream.next_out);
    m_stream.avail_out -= static_cast<uInt>(count);
    m_staged_begin += count;
}

int CLW_ZLIB_STREAM::decode(bool /*finish*/) {
    switch (const int status = inflate(&m_stream, Z_SYNC_FLUSH)) {
        case Z_STREAM_END:
            return CLW_STREAM_END;
        case Z_BUF_ERROR:
            return CLW_NO_PROGRESS;
        default:
            return to_result(status);
    }
}

void CLW_ZLIB_STREAM::end_codec() {
    if (m_mode == MODE::ENCODER) {
        deflateEnd(&m_stream);
    } else if (m_mode == MODE::DECODER) {
        inflateEnd(&m_stream);
    }
    m_mode = MODE::NONE;
}
