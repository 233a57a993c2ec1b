#pragma once

#include "trelk/nuk/clw/internal/clw_lzma18.h"
#include "trelk/nuk/clw/internal/clw_ranged_stream.h"

struct CLW_LZMA18_POSITIONS {
    const uint8_t* next_in;
    uint64_t avail_in;
    uint64_t total_in;
    uint8_t* next_out;
    uint64_t avail_out;
    uint64_t total_out;
};

// Puts the stream interface on LZMA18. The encoder collects all its input, compresses it in one go when told to
// finish, and hands the result out over the calls that follow.
class CLW_LZMA18_STREAM final : public CLW_RANGED_STREAM<CLW_LZMA18_POSITIONS> {
public:
    ~CLW_LZMA18_STREAM() override;

    int init_encoder(int level) override;
    int init_decoder() override;
    int reset_encoder() override;
    int reset_decoder() override;
    int encode(bool finish) override;
    int decode(bool finish) override;
    CLW_COMPRESSION_TYPE get_compression_type() const override { return CLW_LZMA_COMPRESSION; }
    void set_size_hint(uint32_t size) override { m_codec.set_size_hint(size); }
    void set_end_of_input(bool end_of_input) override { m_codec.set_end_of_input(end_of_input); }

private:
    void restart();
    void copy_input();
    void skip_input();
    void deliver_output();

    LZMA18 m_codec;
    LZMA18::BYTES m_input;
    LZMA18::BYTES m_output;
    bool m_accepting_input = true;
    size_t m_delivered = 0;  // bytes of m_output that the caller has
};
