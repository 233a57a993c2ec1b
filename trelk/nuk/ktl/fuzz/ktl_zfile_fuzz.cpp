// Compressed and encrypted files, in every form that a reader accepts: through the stream, line by line, and through
// the whole-file copy. The passphrase of the seeds is "fuzz".
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/ktl/ktl_zfile.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned char* const key = [] {
        static unsigned char digest[16];
        KTL_MD5("fuzz").raw_digest(digest);
        return digest;
    }();
    const std::string path = fuzz_write_file("input.z", {data, size});
    {
        KTL_ZIFSTREAM in(path.c_str(), std::ios::in, key, 16);
        size_t lines = 0;
        for (std::string line; lines < 100000 && std::getline(in, line); ++lines) {
        }
        (void)in.last_error();
        (void)in.is_gzip();
        in.close();
        (void)in.get_gzip_crc();
    }
    const std::string copy = fuzz_scratch_directory() + "/output.txt";
    (void)ktl_is_file_encrypted(path.c_str());
    (void)ktl_is_file_compressed(path.c_str());
    (void)ktl_decrypt_and_decompress_file(path.c_str(), copy.c_str(), "fuzz", true);
    return 0;
}
