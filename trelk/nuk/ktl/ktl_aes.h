#pragma once

#include <memory>

#include "trelk/nuk/ktl/ktl_export.h"

struct evp_cipher_ctx_st;

// The block size of AES in bytes.
inline constexpr int KTL_MIN_ENCR_BLOCK_SIZE = 16;

// An AES cipher for one direction, with PKCS#7 padding in the block modes.
//
// Feed a message in any number of block_* calls and end it with one pad_* call. Each returns the number of bytes it
// wrote or a negative RESULT; `out` needs room for `length` plus two blocks. Nothing throws.
// A copy continues independently from the same point. One thread at a time.
class KTL_EXPORT KTL_AES {
public:
    enum MODE : int { ECB, CBC, CFB1, NO_MODE };
    enum DIRECTION : int { ENCRYPT, DECRYPT };
    enum KEY_LENGTH : int { KEY_16_BYTES, KEY_24_BYTES, KEY_32_BYTES };

    enum RESULT : int {
        SUCCESS = 0,
        BAD_MODE = -1,
        BAD_DIRECTION = -2,
        BAD_KEY_LENGTH = -3,
        NULL_KEY = -4,
        NOT_READY = -5,        // no init() has succeeded
        WRONG_DIRECTION = -6,  // the operation does not suit the direction
        CIPHER_FAILURE = -7,   // above all, padding that does not check
    };

    KTL_AES() = default;
    KTL_AES(const KTL_AES& other);
    KTL_AES& operator=(const KTL_AES& other);

    // Starts a new message. `iv` is 16 bytes or null; ECB ignores it.
    int init(MODE mode, DIRECTION direction, const unsigned char* key, KEY_LENGTH key_length,
             const unsigned char* iv = nullptr);

    // A partial block waits inside the cipher for more input.
    int block_encrypt(const unsigned char* in, int length, unsigned char* out);
    // Also writes the padded last block, even when there is no input.
    int pad_encrypt(const unsigned char* in, int length, unsigned char* out);

    // The last whole block is kept back, as it may hold the padding. In CFB mode an encrypting object can decrypt too.
    int block_decrypt(const unsigned char* in, int length, unsigned char* out);
    // Also checks and removes the padding, even when there is no input.
    int pad_decrypt(const unsigned char* in, int length, unsigned char* out);

    // 16, or 1 in CFB mode. Asking before init() is an internal error.
    int cipher_block_size() const;

private:
    struct KTL_EXPORT CONTEXT_DELETER {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    using CONTEXT = std::unique_ptr<evp_cipher_ctx_st, CONTEXT_DELETER>;
    enum class ENDING { MORE_FOLLOWS, FINISH };

    static CONTEXT duplicate(const CONTEXT& context);
    int run(DIRECTION direction, const unsigned char* in, int length, unsigned char* out, ENDING ending);

    bool m_ready = false;
    MODE m_mode = NO_MODE;
    DIRECTION m_direction = ENCRYPT;
    CONTEXT m_context;
    CONTEXT m_cfb_decrypt_context;  // a context serves one direction only
};
