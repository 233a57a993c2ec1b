#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Replaces the words of diagnostic files by words that mean nothing to a casual reader, and turns them back.
// This is a disguise, not encryption.
//
// Obfuscation is switched per map, and is off unless the map's setting turns it on. The maps are "gen_profile_bins",
// "gen_cookie_buster", "char_2_word", "tests" and "tests2"; using any other while it is on is an internal error.
// Thread-safe.
namespace GEN::OBFUSCATOR {

// The map's word for `text`, or its unmapped form when the map has none. `text` itself while the map is off.
GEN_EXPORT std::string obfuscate(const std::string& map_name, const std::string& text);

// The inverse of obfuscate, also across processes that share the setting gen_obfuscator_key.
GEN_EXPORT std::string clarify(const std::string& map_name, const std::string& text);

// "~~<code words of the first `count` bytes>~~<the masked text in hexadecimal>~~", whatever the switches say.
GEN_EXPORT std::string obfuscate_unmapped(const std::string& text, int count);

// The text that an unmapped form carries; empty when there is no "~~" in it.
// A damaged hexadecimal part is an internal error.
GEN_EXPORT std::string clarify_unmapped(const std::string& text);

// For free text that is better left out than disguised.
GEN_EXPORT std::string empty_if_obfuscated(const std::string& map_name, const std::string& text);

// The map's switch. Its setting is read at the first query, and again only with `reread`.
GEN_EXPORT bool is_obfuscation_on(const std::string& map_name, bool reread = false);

// Overrides the setting until it is reread.
GEN_EXPORT void set_obfuscation(const std::string& map_name, bool on);

// The first line of an obfuscated file, which tells how to clarify it.
GEN_EXPORT std::string get_header(const std::string& map_name);

// The name of the setting that switches the map on.
GEN_EXPORT std::string get_obfuscation_ini_name(const std::string& map_name);

}  // namespace GEN::OBFUSCATOR
