#include "trelk/nuk/ktl/ktl_aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "trelk/nuk/ktl/internal/ktl_check.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"

namespace {

// Indexed by mode, then by key length.
constexpr const EVP_CIPHER* (*CIPHERS[][3])() = {
    {EVP_aes_128_ecb, EVP_aes_192_ecb, EVP_aes_256_ecb},
    {EVP_aes_128_cbc, EVP_aes_192_cbc, EVP_aes_256_cbc},
    {EVP_aes_128_cfb1, EVP_aes_192_cfb1, EVP_aes_256_cfb1},
};
constexpr int KEY_BYTES[] = {16, 24, 32};

bool in_range(int value, int last) {
    return value >= 0 && value <= last;
}

// The error queue belongs to the thread: what is left in it would mislead the next user of libcrypto.
int failure(KTL_AES::RESULT result) {
    ERR_clear_error();
    return result;
}

}  // namespace

void KTL_AES::CONTEXT_DELETER::operator()(evp_cipher_ctx_st* context) const {
    EVP_CIPHER_CTX_free(context);
}

KTL_AES::KTL_AES(const KTL_AES& other) {
    *this = other;
}

KTL_AES& KTL_AES::operator=(const KTL_AES& other) {
    m_ready = other.m_ready;
    m_mode = other.m_mode;
    m_direction = other.m_direction;
    m_context = duplicate(other.m_context);
    m_cfb_decrypt_context = duplicate(other.m_cfb_decrypt_context);
    return *this;
}

int KTL_AES::init(MODE mode, DIRECTION direction, const unsigned char* key, KEY_LENGTH key_length,
                  const unsigned char* iv) {
    m_ready = false;
    if (!in_range(mode, CFB1)) {
        return BAD_MODE;
    }
    if (!in_range(direction, DECRYPT)) {
        return BAD_DIRECTION;
    }
    if (!in_range(key_length, KEY_32_BYTES)) {
        return BAD_KEY_LENGTH;
    }
    if (key == nullptr) {
        return NULL_KEY;
    }

    const auto create_context = [&](DIRECTION purpose) {
        CONTEXT context(EVP_CIPHER_CTX_new());
        const EVP_CIPHER* cipher = CIPHERS[mode][key_length]();
        if (context && EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv, purpose == ENCRYPT) != 1) {
            context.reset();
        }
        return context;
    };
    const bool serves_both_directions = mode == CFB1 && direction == ENCRYPT;
    m_mode = mode;
    m_direction = direction;
    m_context = create_context(direction);
    m_cfb_decrypt_context = serves_both_directions ? create_context(DECRYPT) : nullptr;
    if (!m_context || (serves_both_directions && !m_cfb_decrypt_context)) {
        return failure(NOT_READY);
    }

    m_ready = EVP_CIPHER_CTX_key_length(m_context.get()) == KEY_BYTES[key_length];
    return m_ready ? SUCCESS : BAD_KEY_LENGTH;
}

int KTL_AES::block_encrypt(const unsigned char* in, int length, unsigned char* out) {
    return run(ENCRYPT, in, length, out, ENDING::MORE_FOLLOWS);
}

int KTL_AES::pad_encrypt(const unsigned char* in, int length, unsigned char* out) {
    return run(ENCRYPT, in, length, out, ENDING::FINISH);
}

int KTL_AES::block_decrypt(const unsigned char* in, int length, unsigned char* out) {
    return run(DECRYPT, in, length, out, ENDING::MORE_FOLLOWS);
}

int KTL_AES::pad_decrypt(const unsigned char* in, int length, unsigned char* out) {
    return run(DECRYPT, in, length, out, ENDING::FINISH);
}

int KTL_AES::cipher_block_size() const {
    KTL_CHECK_TEXT(m_context != nullptr, "Cipher Context must be valid in order to retrieve cipher block size");
    return EVP_CIPHER_CTX_block_size(m_context.get());
}

KTL_AES::CONTEXT KTL_AES::duplicate(const CONTEXT& context) {
    if (!context) {
        return nullptr;
    }
    CONTEXT copy(EVP_CIPHER_CTX_new());
    if (!copy || EVP_CIPHER_CTX_copy(copy.get(), context.get()) != 1) {
        mem_out_of_memory();
    }
    return copy;
}

int KTL_AES::run(DIRECTION direction, const unsigned char* in, int length, unsigned char* out, ENDING ending) {
    if (!m_ready) {
        return NOT_READY;
    }
    EVP_CIPHER_CTX* context = direction == m_direction ? m_context.get() : m_cfb_decrypt_context.get();
    if (context == nullptr) {
        return WRONG_DIRECTION;
    }

    int written = 0;
    if (in != nullptr && length > 0 && EVP_CipherUpdate(context, out, &written, in, length) != 1) {
        return failure(CIPHER_FAILURE);
    }
    int last_block = 0;
    if (ending == ENDING::FINISH && EVP_CipherFinal_ex(context, out + written, &last_block) != 1) {
        return failure(CIPHER_FAILURE);
    }
    return written + last_block;
}
