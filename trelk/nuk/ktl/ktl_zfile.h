// Whole files into and out of the formats of ktl_zstream.h.
//
// A passphrase stands for the AES-128 key that is its MD5 digest; null means no encryption. The input is opened first,
// so a missing input leaves the output untouched; the output is then written in place. Every failure gives false,
// also an output that is the input itself. Line ends are never translated, whatever the binary flags say.
#pragma once

#include "trelk/nuk/ktl/ktl_export.h"

KTL_EXPORT bool ktl_encrypt_and_compress_file(const char* in_path, const char* out_path, const char* passphrase,
                                              bool compress, bool binary_input);

// `key` is 16 bytes, used as they are, or null.
KTL_EXPORT bool ktl_encrypt_and_compress_file(const char* in_path, const char* out_path, const unsigned char* key,
                                              bool compress, bool binary_input);

// Accepts every form, plain included. Fails for a missing or wrong passphrase and for damaged or cut data.
// Of a gzip file with several members it copies the first.
KTL_EXPORT bool ktl_decrypt_and_decompress_file(const char* in_path, const char* out_path, const char* passphrase,
                                                bool binary_output);

// Both look at the header only and give false for a file that cannot be read.
KTL_EXPORT bool ktl_is_file_encrypted(const char* path);
// True for every form but plain, so also for a file that is only encrypted.
KTL_EXPORT bool ktl_is_file_compressed(const char* path);
