#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/obfuscation/internal/gen_obfuscator_maps.h"
#include "trelk/nuk/gen/obfuscation/internal/gen_obfuscator_mask.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace GEN::OBFUSCATOR {
namespace {

constexpr std::string_view s_unmapped_separator = "~~";
constexpr std::string_view s_ini_name_prefix = "gen_obfuscator_is_enabled_";
constexpr int CODE_WORD_COUNT = 5;

// Guards the switches and the caches: the profile bins and the cookie buster need not share a thread.
THR_MUTEX_OBJ s_mutex;
std::unordered_map<std::string, bool> s_obfuscation_switches;
std::string s_unmapped_key;  // empty until its first use

std::string unmapped_key() {
    const THR_SCOPED_MUTEX lock(s_mutex);
    if (s_unmapped_key.empty()) {
        const std::string setting = mem_cfg_get_value("gen_obfuscator_key");
        s_unmapped_key = setting.empty() ? ENC_KEY : setting;
    }
    return s_unmapped_key;
}

// The other word of the compiled-in pair that holds `word`.
std::optional<std::string> find_partner(const std::string& map_name, const std::string& word) {
    const OBFUSCATION_MAP& map = get_obfuscation_map(map_name);
    const auto found = map.find(mask_to_hex(word, ENC_KEY));
    if (found == map.end()) {
        return std::nullopt;
    }
    return unmask_from_hex(found->second, ENC_KEY);
}

std::string code_word(char byte) {
    return find_partner("char_2_word", std::to_string(static_cast<int8_t>(byte))).value();
}

enum class DIRECTION { OBFUSCATE, CLARIFY };

// A word of the cache, else its partner in the map, else its unmapped form; the cache then remembers the answer.
std::string translate(const std::string& map_name, const std::string& text, DIRECTION direction) {
    if (!is_obfuscation_on(map_name, false) || text.empty()) {
        return text;
    }
    const bool obfuscating = direction == DIRECTION::OBFUSCATE;
    const THR_SCOPED_MUTEX lock(s_mutex);
    CACHE_MAP& cache = get_obfuscation_cache_map(map_name);
    if (const std::string* cached = obfuscating ? cache.find_obfuscated(text) : cache.find_clear(text)) {
        return *cached;
    }
    const std::optional<std::string> mapped = find_partner(map_name, text);
    std::string answer = mapped        ? *mapped
                         : obfuscating ? obfuscate_unmapped(text, CODE_WORD_COUNT)
                                       : clarify_unmapped(text);
    if (obfuscating) {
        cache.store(text, answer);
    } else {
        cache.store(answer, text);
    }
    return answer;
}

}  // namespace

std::string mask_to_hex(std::string_view text, std::string_view key) {
    std::string digits(2 * text.size(), '\0');
    mask_to_hex(text, key, digits.data());
    return digits;
}

std::string unmask_from_hex(std::string_view digits, std::string_view key) {
    GEN_CHECK_TEXT(digits.size() % 2 == 0, "Invalid length for hex number, length must be even");
    std::string text(digits.size() / 2, '\0');
    for (size_t position = 0; position < text.size(); ++position) {
        const char* const pair = &digits[2 * position];
        unsigned char byte = 0;
        GEN_CHECK_TEXT(std::from_chars(pair, pair + 2, byte, 16).ptr == pair + 2, "Not a hex digit");
        text[position] = static_cast<char>(toggle_mask(byte, position, key));
    }
    return text;
}

std::string obfuscate(const std::string& map_name, const std::string& text) {
    return translate(map_name, text, DIRECTION::OBFUSCATE);
}

std::string clarify(const std::string& map_name, const std::string& text) {
    return translate(map_name, text, DIRECTION::CLARIFY);
}

std::string obfuscate_unmapped(const std::string& text, int count) {
    std::string form(s_unmapped_separator);
    for (const char byte : std::string_view(text).substr(0, static_cast<size_t>(std::max(count, 0)))) {
        form += code_word(byte);
    }
    return form.append(s_unmapped_separator).append(mask_to_hex(text, unmapped_key())).append(s_unmapped_separator);
}

std::string clarify_unmapped(const std::string& text) {
    // The digits lie between the last two separators, which may overlap.
    const size_t end = text.rfind(s_unmapped_separator);
    if (end == std::string::npos || end == 0) {
        return {};
    }
    const size_t previous = text.rfind(s_unmapped_separator, end - 1);
    const size_t begin = previous == std::string::npos ? 1 : std::min(previous + s_unmapped_separator.size(), end);
    return unmask_from_hex(std::string_view(text).substr(begin, end - begin), unmapped_key());
}

std::string empty_if_obfuscated(const std::string& map_name, const std::string& text) {
    return is_obfuscation_on(map_name, false) ? std::string() : text;
}

bool is_obfuscation_on(const std::string& map_name, bool reread) {
    const THR_SCOPED_MUTEX lock(s_mutex);
    const auto known = s_obfuscation_switches.find(map_name);
    if (known != s_obfuscation_switches.end() && !reread) {
        return known->second;
    }
    const bool on = mem_cfg_is_on(get_obfuscation_ini_name(map_name).c_str(), false);
    s_obfuscation_switches[map_name] = on;
    return on;
}

void set_obfuscation(const std::string& map_name, bool on) {
    const THR_SCOPED_MUTEX lock(s_mutex);
    s_obfuscation_switches[map_name] = on;
}

std::string get_header(const std::string& map_name) {
    return "This file is obfuscated. To clarify, run: dorvin obfuscator clarify_report --file <this file> --map_name " +
           map_name;
}

std::string get_obfuscation_ini_name(const std::string& map_name) {
    return std::string(s_ini_name_prefix) + map_name;
}

}  // namespace GEN::OBFUSCATOR
