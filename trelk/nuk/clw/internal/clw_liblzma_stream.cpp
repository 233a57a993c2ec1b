#include "trelk/nuk/clw/internal/clw_liblzma_stream.h"

namespace {

constexpr uint64_t NO_MEMORY_LIMIT = UINT64_MAX;
constexpr uint32_t NO_FLAGS = 0;

int to_result(lzma_ret status) {
    return status == LZMA_OK || status == LZMA_STREAM_END ? CLW_OK : CLW_FAILURE;
}

}  // namespace

CLW_LIBLZMA_STREAM::~CLW_LIBLZMA_STREAM() {
    lzma_end(&m_stream);
}

int CLW_LIBLZMA_STREAM::init_threaded_encoder(const lzma_mt& options) {
    m_encoder_configuration = &options;
    return reset_encoder();
}

int CLW_LIBLZMA_STREAM::init_encoder(int level) {
    m_encoder_configuration = static_cast<uint32_t>(level);
    return reset_encoder();
}

int CLW_LIBLZMA_STREAM::init_decoder() {
    lzma_end(&m_stream);
    return to_result(lzma_stream_decoder(&m_stream, NO_MEMORY_LIMIT, NO_FLAGS));
}

int CLW_LIBLZMA_STREAM::reset_encoder() {
    lzma_end(&m_stream);
    if (const uint32_t* preset = std::get_if<uint32_t>(&m_encoder_configuration)) {
        return to_result(lzma_easy_encoder(&m_stream, *preset, LZMA_CHECK_CRC32));
    }
    return to_result(lzma_stream_encoder_mt(&m_stream, std::get<const lzma_mt*>(m_encoder_configuration)));
}

int CLW_LIBLZMA_STREAM::reset_decoder() {
    return init_decoder();
}

int CLW_LIBLZMA_STREAM::encode(bool finish) {
    if (!finish) {
        return to_result(lzma_code(&m_stream, LZMA_RUN));
    }
    // The caller takes spare output space for the end of the data, but the threaded encoder also comes back with
    // space to spare when its timeout runs out.
    lzma_ret status = LZMA_OK;
    do {
        status = lzma_code(&m_stream, LZMA_FINISH);
    } while (status == LZMA_OK && m_stream.avail_out != 0);
    return to_result(status);
}

int CLW_LIBLZMA_STREAM::decode(bool finish) {
    return to_result(lzma_code(&m_stream, finish ? LZMA_FINISH : LZMA_RUN));
}
