#pragma once

#define ZLIB_CONST
#include <zlib.h>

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
};
