#include "trelk/nuk/clw/internal/clw_zlib_stream.h"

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
    return to_result(deflateInit(&m_stream, level));
}

int CLW_ZLIB_STREAM::init_decoder() {
    end_codec();
    m_mode = MODE::DECODER;
    return to_result(inflateInit(&m_stream));
}

int CLW_ZLIB_STREAM::reset_encoder() {
    deflateReset(&m_stream);
    return CLW_OK;
}

int CLW_ZLIB_STREAM::reset_decoder() {
    inflateReset(&m_stream);
    return CLW_OK;
}

int CLW_ZLIB_STREAM::encode(bool finish) {
    // Not Z_FINISH: database files hold their sections in this open-ended form.
    return to_result(deflate(&m_stream, finish ? Z_FULL_FLUSH : Z_NO_FLUSH));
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
