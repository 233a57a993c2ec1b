#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <cstddef>

#include "trelk/nuk/clw/internal/clw_ranged_stream.h"

// Writes zlib data that is flushed to a byte boundary but has no final block and no checksum.
// Reads that, and complete zlib data as well.
class CLW_ZLIB_STREAM final : public CLW_RANGED_STREAM<z_stream> {
public:
    CLW_ZLIB_STREAM();
    ~CLW_ZLIB_STREAM() override;

    int init_encoder(int level) override;
    int init_decoder() override;
    int reset_encoder() override;
    int reset_decoder() override;
    int encode(bool finish) override;
    int decode(bool finish) override;
    CLW_COMPRESSION_TYPE get_compression_type() const override { return CLW_ZLIB_COMPRESSION; }

private:
    void end_codec();
    int finish_through_stage();
    void deliver_staged();
    void restart_stage();

    // zlib repeats its flush marker for ever when each call of a flush has six bytes of output or fewer, so a
    // finishing step into a small window goes through this buffer, which is always large enough.
    std::array<uint8_t, 64> m_stage{};
    size_t m_staged_begin = 0;
    size_t m_staged_end = 0;
    bool m_flush_done = false;  // the staged bytes end the flush
    // The flush ended exactly at the end of the caller's window: the caller calls once more and gets nothing.
    bool m_owe_empty_call = false;
};
