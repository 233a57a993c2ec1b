// Compression streams. The first byte chooses the codec, the size of the output window and whether the rest is
// decoded as stored data or compressed and decoded again, which must give it back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/clw/clw_compression_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

namespace {

constexpr CLW_COMPRESSION_TYPE CODECS[] = {CLW_ZLIB_COMPRESSION, CLW_LZMA_COMPRESSION, CLW_LIBLZMA_COMPRESSION};
constexpr uint32_t WINDOWS[] = {1, 2, 7, 64, 4096, 65536};
constexpr size_t OUTPUT_LIMIT = 16 << 20;  // a small input may stand for much more; that is no fault
constexpr int ROUND_LIMIT = 200000;        // so that one-byte windows stay within the time limit
constexpr int STALL_LIMIT = 1000;          // rounds without progress that mark the end of the data

using STREAM = std::unique_ptr<CLW_COMPRESSION_STREAM>;

// Runs the stream over the input until it fails, ends or stops making progress. False on a failure before the end.
template <class STEP>
bool drain(CLW_COMPRESSION_STREAM& stream, const uint8_t* data, size_t size, uint32_t window,
           std::vector<uint8_t>& output, STEP step) {
    stream.set_next_in(data);
    stream.set_avail_in(static_cast<uint32_t>(size));
    std::vector<uint8_t> buffer(window);
    int stalled = 0;
    for (int round = 0; round < ROUND_LIMIT && output.size() < OUTPUT_LIMIT; ++round) {
        const uint32_t before_in = stream.get_avail_in();
        stream.set_next_out(buffer.data());
        stream.set_avail_out(window);
        const int result = step(stream);
        const size_t produced = stream.get_next_out() - buffer.data();
        output.insert(output.end(), buffer.data(), buffer.data() + produced);
        if (result == CLW_FAILURE) {
            // The zlib encoder fails once there is nothing left for it to do.
            return stream.get_avail_in() == 0 && !output.empty();
        }
        if (result == CLW_NO_PROGRESS || (stream.get_avail_in() == 0 && produced < window)) {
            return true;
        }
        stalled = produced == 0 && stream.get_avail_in() == before_in ? stalled + 1 : 0;
        if (stalled > STALL_LIMIT) {
            return true;  // the documented end of the data: output that stops growing
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const CLW_COMPRESSION_TYPE type = CODECS[data[0] % std::size(CODECS)];
    const uint32_t window = WINDOWS[(data[0] / std::size(CODECS)) % std::size(WINDOWS)];
    const bool round_trip = (data[0] & 0x80) != 0;
    ++data;
    --size;

    const STREAM decoder(CLW_COMPRESSION_STREAM_FACTORY::create_stream(type));
    fuzz_require(decoder != nullptr && decoder->init_decoder() == CLW_OK, "a decoder starts");
    if (!round_trip) {
        std::vector<uint8_t> output;
        drain(*decoder, data, size, window, output, [](CLW_COMPRESSION_STREAM& stream) { return stream.decode(true); });
        return 0;
    }

    // The encoder needs more than six bytes of room while it finishes.
    const uint32_t encode_window = std::max<uint32_t>(window, 7);
    const STREAM encoder(CLW_COMPRESSION_STREAM_FACTORY::create_stream(type));
    fuzz_require(encoder != nullptr && encoder->init_encoder(1) == CLW_OK, "an encoder starts");
    std::vector<uint8_t> packed;
    fuzz_require(drain(*encoder, data, size, encode_window, packed,
                       [](CLW_COMPRESSION_STREAM& stream) { return stream.encode(true); }),
                 "the encoder takes any input");
    std::vector<uint8_t> unpacked;
    fuzz_require(drain(*decoder, packed.data(), packed.size(), window, unpacked,
                       [](CLW_COMPRESSION_STREAM& stream) { return stream.decode(true); }),
                 "the decoder takes what the encoder wrote");
    fuzz_require(unpacked.size() == size && std::equal(unpacked.begin(), unpacked.end(), data),
                 "the decoded bytes are the input");
    return 0;
}
