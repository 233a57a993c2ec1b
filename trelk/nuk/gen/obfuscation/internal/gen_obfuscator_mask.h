#pragma once

#include <string>
#include <string_view>

// The masked hexadecimal form of a text: each byte is combined with its position and a byte of the key, and written
// as two digits. The key is never empty.
namespace GEN::OBFUSCATOR {

// Masks the compiled-in pairs, and everything else unless the setting gen_obfuscator_key names another key.
inline constexpr std::string_view ENC_KEY =
    "CD3+i949s0N+ZS/dqaA2bCd28enkGVd6LgUmgho2pCYBu5JEAPVQ+hypPvjtRAW9nSdW4bb8gszgRmwVocelMQ==";

// Masks a clear byte and unmasks a masked one.
constexpr unsigned char toggle_mask(unsigned char byte, size_t position, std::string_view key) {
    return static_cast<unsigned char>(byte ^ position ^ static_cast<unsigned char>(key[position % key.size()]));
}

// Writes two digits to `out` for each byte of the text.
constexpr void mask_to_hex(std::string_view text, std::string_view key, char* out) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    for (size_t position = 0; position < text.size(); ++position) {
        const unsigned char byte = toggle_mask(static_cast<unsigned char>(text[position]), position, key);
        *out++ = DIGITS[byte / DIGITS.size()];
        *out++ = DIGITS[byte % DIGITS.size()];
    }
}

std::string mask_to_hex(std::string_view text, std::string_view key);

// Anything but pairs of hexadecimal digits is an internal error.
std::string unmask_from_hex(std::string_view digits, std::string_view key);

}  // namespace GEN::OBFUSCATOR
