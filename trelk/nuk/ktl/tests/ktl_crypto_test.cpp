#include <gtest/gtest.h>

#include <sstream>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/ktl_aes.h"
#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

namespace {

using namespace brenvox_testing;
using BYTES = std::vector<unsigned char>;

BYTES from_hex(const std::string& hex) {
    BYTES bytes;
    for (size_t index = 0; index < hex.size(); index += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(index, 2), nullptr, 16)));
    }
    return bytes;
}

BYTES run(KTL_AES& cipher, decltype(&KTL_AES::pad_encrypt) operation, const BYTES& in) {
    BYTES out(in.size() + 2 * KTL_MIN_ENCR_BLOCK_SIZE);
    const int written = (cipher.*operation)(in.data(), static_cast<int>(in.size()), out.data());
    EXPECT_GE(written, 0);
    out.resize(std::max(written, 0));
    return out;
}

std::string hex_of(const KTL_MD5& digest) {
    std::string hex;
    return digest.hex_digest(&hex) ? hex : "not finalized";
}

// The first blocks of the examples in NIST SP 800-38A, appendix F.
const BYTES KEYS[] = {from_hex("2b7e151628aed2a6abf7158809cf4f3c"),
                      from_hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b"),
                      from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")};
const BYTES IV = from_hex("000102030405060708090a0b0c0d0e0f");
const BYTES PLAINTEXT = from_hex("6bc1bee22e409f96e93d7e117393172a");
const char* const CIPHERTEXTS[][3] = {
    {"3ad77bb40d7a3660a89ecaf32466ef97", "bd334f1d6e45f25ff712a214571fa5cc", "f3eed1bdb5d2a03c064b5a7e3db181f8"},
    {"7649abac8119b246cee98e9b12e9197d", "4f021db243bc633d7178183a9fa071e8", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    {"68b3", "9359", "9029"},
};

TEST(KtlAes, MatchesThePublishedVectors) {
    for (const auto mode : {KTL_AES::ECB, KTL_AES::CBC, KTL_AES::CFB1}) {
        for (const auto length : {KTL_AES::KEY_16_BYTES, KTL_AES::KEY_24_BYTES, KTL_AES::KEY_32_BYTES}) {
            const BYTES expected = from_hex(CIPHERTEXTS[mode][length]);
            KTL_AES cipher;
            ASSERT_EQ(cipher.init(mode, KTL_AES::ENCRYPT, KEYS[length].data(), length, IV.data()), 0);
            const BYTES sealed = run(cipher, &KTL_AES::pad_encrypt, PLAINTEXT);
            ASSERT_EQ(sealed.size(), mode == KTL_AES::CFB1 ? 16U : 32U);
            EXPECT_EQ(BYTES(sealed.begin(), sealed.begin() + std::ssize(expected)), expected);

            if (mode != KTL_AES::CFB1) {
                EXPECT_EQ(cipher.block_decrypt(sealed.data(), 16, nullptr), KTL_AES::WRONG_DIRECTION);
                cipher.init(mode, KTL_AES::DECRYPT, KEYS[length].data(), length, IV.data());
            }
            EXPECT_EQ(run(cipher, &KTL_AES::pad_decrypt, sealed), PLAINTEXT);
        }
    }
}

TEST(KtlAes, ACopyGoesOnByItself) {
    KTL_AES original;
    original.init(KTL_AES::CBC, KTL_AES::ENCRYPT, KEYS[0].data(), KTL_AES::KEY_16_BYTES, IV.data());
    run(original, &KTL_AES::block_encrypt, BYTES(20, 'x'));
    KTL_AES copy = original;
    const BYTES last_block = run(original, &KTL_AES::pad_encrypt, {});
    EXPECT_EQ(last_block.size(), 16U);
    EXPECT_EQ(run(copy, &KTL_AES::pad_encrypt, {}), last_block);
}

TEST(KtlAes, ReportsBadArgumentsAndBadPadding) {
    const unsigned char* key = KEYS[0].data();
    unsigned char out[48];
    KTL_AES cipher;
    EXPECT_INTERNAL_ERROR(cipher.cipher_block_size(), "Cipher Context must be valid");
    EXPECT_EQ(cipher.init(KTL_AES::NO_MODE, KTL_AES::ENCRYPT, key, KTL_AES::KEY_16_BYTES), -1);
    EXPECT_EQ(cipher.init(KTL_AES::ECB, KTL_AES::DIRECTION{-1}, key, KTL_AES::KEY_16_BYTES), -2);
    EXPECT_EQ(cipher.init(KTL_AES::ECB, KTL_AES::ENCRYPT, key, KTL_AES::KEY_LENGTH{3}), -3);
    EXPECT_EQ(cipher.init(KTL_AES::ECB, KTL_AES::ENCRYPT, nullptr, KTL_AES::KEY_16_BYTES), -4);
    EXPECT_EQ(cipher.block_encrypt(key, 16, out), -5);
    ASSERT_EQ(cipher.init(KTL_AES::ECB, KTL_AES::DECRYPT, key, KTL_AES::KEY_16_BYTES), 0);
    EXPECT_EQ(cipher.block_encrypt(key, 16, out), -6);
    EXPECT_EQ(cipher.pad_decrypt(from_hex(CIPHERTEXTS[0][0]).data(), 16, out), -7);
}

TEST(KtlMd5, AgreesWithAnotherImplementationAtEveryPaddingLength) {
    std::string ours;
    std::string data;
    for (unsigned length = 0; length < 200; data += static_cast<char>(length++)) {
        KTL_MD5 digest;
        digest.update(data.data(), length / 3);
        digest.update(data.data() + length / 3, length - length / 3);
        digest.finalize();
        ours += hex_of(digest) + "\n";
    }
    EXPECT_EQ(ours,
              output_of({"python3", "-c",
                         "import hashlib\nfor n in range(200): print(hashlib.md5(bytes(range(n))).hexdigest())"}));
}

TEST(KtlMd5, CountsBeyondThirtyTwoBits) {
    const std::string megabyte(1'000'000, '\0');
    KTL_MD5 digest;
    for (int count = 0; count < 540; ++count) {
        digest.update(megabyte.data(), static_cast<unsigned>(megabyte.size()));
    }
    digest.finalize();
    EXPECT_EQ(hex_of(digest) + "  -\n", output_of({"sh", "-c", "head -c 540000000 /dev/zero | md5sum"}));
}

TEST(KtlMd5, ReadsFilesAndStreamsFromWhereTheyStand) {
    const std::string text(5000, 'q');
    const std::string expected = hex_of(KTL_MD5(text.c_str()));
    write_file("plain", text);
    EXPECT_EQ(hex_of(KTL_MD5(std::fopen("plain", "r"))), expected);

    std::istringstream seekable("x" + text);
    seekable.ignore();
    EXPECT_EQ(hex_of(KTL_MD5(seekable)), expected);
    EXPECT_TRUE(seekable.good());

    KTL_ZOFSTREAM("packed") << text;
    KTL_ZIFSTREAM unseekable("packed");
    EXPECT_EQ(hex_of(KTL_MD5(unseekable)), expected);
}

TEST(KtlMd5, MisuseChangesNothing) {
    EXPECT_EQ(hex_of(KTL_MD5()), "not finalized");
    KTL_MD5 digest("abc");
    digest.update("more", 4);
    digest.finalize();
    BYTES raw(3);
    ASSERT_TRUE(digest.raw_digest(&raw));
    EXPECT_EQ(raw, from_hex("900150983cd24fb0d6963f7d28e17f72"));
}

// The switch counts at the first digest of the process.
TEST(KtlMd5, TheOlderFormDropsLeadingZeros) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("use_pre_v12.0_md5_hex_digest");
    EXPECT_EQ(hex_of(KTL_MD5("")), "d41d8cd98f0b24e980998ecf8427e");
    std::string converted;
    ktl_convert_md5_hex_digest_to_pre_121_format("0001", converted);
    EXPECT_EQ(converted, "0001");
}

}  // namespace
