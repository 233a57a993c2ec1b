#pragma once

// One stream interface over zlib, LZMA and xz.

#include <lzma.h>

#include <cstddef>
#include <cstdint>

#include "trelk/nuk/clw/clw_compression_type.h"
#include "trelk/nuk/clw/clw_export.h"

// Results of the operations of a stream.
inline constexpr int CLW_FAILURE = -1;
inline constexpr int CLW_OK = 0;
inline constexpr int CLW_STREAM_END = 1;   // from the zlib decoder only
inline constexpr int CLW_NO_PROGRESS = 2;  // from the zlib decoder only

// A compressor or decompressor. The caller points it at an input range and an output range, both of which stay the
// caller's, calls a step, and reads back how far the ranges have advanced. With every codec, a range of input is done
// with when get_avail_in() is 0 while get_avail_out() is not:
//
//     stream.set_next_in(data);
//     stream.set_avail_in(size);
//     do {
//         stream.set_next_out(buffer);
//         stream.set_avail_out(sizeof buffer);
//         if (stream.encode(is_last_input) != CLW_OK) ...
//         write(buffer, stream.get_next_out() - buffer);
//     } while (stream.get_avail_in() != 0 || stream.get_avail_out() == 0);
//
// Not thread-safe.
class CLW_EXPORT CLW_COMPRESSION_STREAM {
public:
    virtual ~CLW_COMPRESSION_STREAM() = default;

    // Set the stream up for one direction, ending any earlier set-up. The ranges are left as they are.
    // `level` is 0 to 9; LZMA ignores it.
    virtual int init_encoder(int level) = 0;
    virtual int init_decoder() = 0;

    // Begin new data with the same set-up, whether or not the old data was finished.
    virtual int reset_encoder() = 0;
    virtual int reset_decoder() = 0;

    // Compresses. `finish` is true from the last input on. Returns CLW_OK or CLW_FAILURE.
    // zlib only flushes at the end, leaving no end mark, and fails when there is nothing left for it to do.
    // Every codec finishes through output ranges of any size, one byte included.
    // LZMA holds all input until `finish`, and then keeps get_avail_in() at 1 while it has output to deliver.
    virtual int encode(bool finish) = 0;

    // Decompresses. Returns CLW_FAILURE for damaged data. Only zlib tells the end of the data, and for its own output
    // with CLW_NO_PROGRESS; otherwise the end shows as output that stops growing.
    virtual int decode(bool finish) = 0;

    virtual CLW_COMPRESSION_TYPE get_compression_type() const = 0;

    virtual uint8_t* get_next_out() const = 0;
    virtual uint32_t get_avail_out() const = 0;
    virtual const uint8_t* get_next_in() const = 0;
    virtual uint32_t get_avail_in() const = 0;
    virtual void set_next_out(uint8_t* next_out) = 0;
    virtual void set_avail_out(uint32_t avail_out) = 0;
    virtual void set_next_in(const uint8_t* next_in) = 0;
    virtual void set_avail_in(uint32_t avail_in) = 0;

    // What the caller knows of the data being decoded. A codec may ignore both, and none depends on them.
    virtual void set_size_hint(uint32_t size) = 0;
    virtual void set_end_of_input(bool end_of_input) = 0;

protected:
    enum class MODE : int32_t { ENCODER, DECODER, NONE };

    CLW_COMPRESSION_STREAM() = default;
    CLW_COMPRESSION_STREAM(const CLW_COMPRESSION_STREAM&) = default;
    CLW_COMPRESSION_STREAM& operator=(const CLW_COMPRESSION_STREAM&) = default;

    // Allocation hooks for codec libraries. The memory is zeroed; running out of it ends the process.
    static void* compression_alloc_size_t(void* opaque, size_t count, size_t size);
    static void* compression_alloc_uint(void* opaque, unsigned int count, unsigned int size);
    static void compression_free(void* opaque, void* memory);

    MODE m_mode = MODE::NONE;
};

class CLW_EXPORT CLW_COMPRESSION_STREAM_FACTORY {
public:
    // A new stream, owned by the caller and not yet set up. Only zlib, LZMA and xz have streams: any other code is an
    // internal error.
    [[nodiscard]] static CLW_COMPRESSION_STREAM* create_stream(CLW_COMPRESSION_TYPE type);

    // Sets up an xz stream to compress on several threads; any other stream is an internal error.
    // The options are not copied: they must live for as long as reset_encoder() may be called.
    static int initialize_liblzma_encoder(CLW_COMPRESSION_STREAM& stream, const lzma_mt& options);
};
