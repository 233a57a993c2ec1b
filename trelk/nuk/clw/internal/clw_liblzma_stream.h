#pragma once

#include <lzma.h>

#include <variant>

#include "trelk/nuk/clw/internal/clw_ranged_stream.h"

// Writes and reads the .xz format. liblzma knows which way it is working, so the mode stays NONE.
class CLW_LIBLZMA_STREAM final : public CLW_RANGED_STREAM<lzma_stream> {
public:
    ~CLW_LIBLZMA_STREAM() override;

    // Keeps a pointer to the options, for reset_encoder().
    int init_threaded_encoder(const lzma_mt& options);

    int init_encoder(int level) override;
    int init_decoder() override;
    int reset_encoder() override;
    int reset_decoder() override;
    int encode(bool finish) override;
    int decode(bool finish) override;
    CLW_COMPRESSION_TYPE get_compression_type() const override { return CLW_LIBLZMA_COMPRESSION; }

private:
    static constexpr uint32_t DEFAULT_PRESET = 5;

    // A preset, or the options of the threaded encoder.
    std::variant<uint32_t, const lzma_mt*> m_encoder_configuration = DEFAULT_PRESET;
};
