#include "trelk/nuk/gen/obfuscation/internal/gen_obfuscator_maps.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/obfuscation/internal/gen_obfuscator_mask.h"

namespace GEN::OBFUSCATOR {
namespace {

// A word that the compiler masks, so that the library's file does not show it in the clear.
class MASKED_WORD {
public:
    consteval MASKED_WORD(const char* clear) { mask_to_hex(clear, ENC_KEY, m_digits.data()); }

    std::string digits() const { return m_digits.data(); }

private:
    static constexpr size_t MAX_LENGTH = 24;

    std::array<char, 2 * MAX_LENGTH + 1> m_digits{};
};

struct WORD_PAIR {
    MASKED_WORD clear;
    MASKED_WORD obfuscated;
};

constexpr WORD_PAIR COOKIE_BUSTER_PAIRS[] = {{"gen", "pebble"}, {"end_log", "lantern"}, {"checksum", "thimble"}};
constexpr WORD_PAIR PROFILE_BINS_PAIRS[] = {
    {"GEN", "MEADOW"}, {"PUT", "BROOK"}, {"YTCL", "HOLLOW"}, {"Placer", "Heron"}};
constexpr WORD_PAIR TESTS_PAIRS[] = {{"alpha", "walnut"}, {"beta", "juniper"}};
constexpr WORD_PAIR TESTS2_PAIRS[] = {{"alpha", "saffron"}, {"gamma", "clover"}};

// The code word of a byte is one syllable for each of its halves. Equal lengths keep all 256 words distinct.
constexpr std::array<std::string_view, 16> FIRST_SYLLABLES = {"Ba", "De", "Fi", "Go", "Hu", "Ja", "Ke", "Li",
                                                              "Mo", "Nu", "Pa", "Re", "Si", "To", "Vu", "Za"};
constexpr std::array<std::string_view, 16> SECOND_SYLLABLES = {"bel", "dor", "fen", "gal", "him", "jor", "kel", "lun",
                                                               "mar", "nix", "pol", "rud", "sem", "tav", "vok", "zin"};

OBFUSCATION_MAP build_obfuscation_map(std::span<const WORD_PAIR> pairs) {
    OBFUSCATION_MAP map;
    for (const auto& [clear, obfuscated] : pairs) {
        map.emplace(clear.digits(), obfuscated.digits());
        map.emplace(obfuscated.digits(), clear.digits());
    }
    return map;
}

// From the decimal text of a signed byte to its code word.
OBFUSCATION_MAP build_code_word_map() {
    OBFUSCATION_MAP map;
    int byte = 0;
    for (const std::string_view first : FIRST_SYLLABLES) {
        for (const std::string_view second : SECOND_SYLLABLES) {
            const std::string number = std::to_string(static_cast<int8_t>(byte++));
            map.emplace(mask_to_hex(number, ENC_KEY), mask_to_hex(std::string(first).append(second), ENC_KEY));
        }
    }
    return map;
}

struct NAMED_MAPS {
    OBFUSCATION_MAP fixed;
    CACHE_MAP cache{};
};

// Null for an unknown name.
NAMED_MAPS* find_maps(const std::string& map_name) {
    // Never destroyed: the destructors of static objects close bins and log cookies too.
    static BRENVOX_NO_DESTRUCTOR<std::map<std::string, NAMED_MAPS>> maps(std::map<std::string, NAMED_MAPS>{
        {"char_2_word", {build_code_word_map()}},
        {"gen_cookie_buster", {build_obfuscation_map(COOKIE_BUSTER_PAIRS)}},
        {"gen_profile_bins", {build_obfuscation_map(PROFILE_BINS_PAIRS)}},
        {"tests", {build_obfuscation_map(TESTS_PAIRS)}},
        {"tests2", {build_obfuscation_map(TESTS2_PAIRS)}},
    });
    const auto found = maps->find(map_name);
    return found == maps->end() ? nullptr : &found->second;
}

const std::string* find_value(const std::unordered_map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

const std::string* CACHE_MAP::find_obfuscated(const std::string& clear) const {
    return find_value(m_by_clear, clear);
}

const std::string* CACHE_MAP::find_clear(const std::string& obfuscated) const {
    return find_value(m_by_obfuscated, obfuscated);
}

void CACHE_MAP::store(const std::string& clear, const std::string& obfuscated) {
    if (const std::string* replaced = find_obfuscated(clear)) {
        m_by_obfuscated.erase(*replaced);
    }
    m_by_clear[clear] = obfuscated;
    m_by_obfuscated[obfuscated] = clear;
}

const OBFUSCATION_MAP& get_obfuscation_map(const std::string& map_name) {
    const NAMED_MAPS* const maps = find_maps(map_name);
    GEN_CHECK_TEXT(maps != nullptr, gen_format_guard("Could no find obfuscation map for \"%s\"", map_name).c_str());
    return maps->fixed;
}

CACHE_MAP& get_obfuscation_cache_map(const std::string& map_name) {
    NAMED_MAPS* const maps = find_maps(map_name);
    GEN_CHECK_TEXT(maps != nullptr,
                   gen_format_guard("Could no find obfuscation cache-map for \"%s\"", map_name).c_str());
    return maps->cache;
}

}  // namespace GEN::OBFUSCATOR
