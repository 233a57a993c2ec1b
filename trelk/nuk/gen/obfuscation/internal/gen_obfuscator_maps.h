#pragma once

#include <string>
#include <unordered_map>

namespace GEN::OBFUSCATOR {

// Keys and values are masked with ENC_KEY. The maps of words hold each pair in both directions.
using OBFUSCATION_MAP = std::unordered_map<std::string, std::string>;

// The words that a process has already translated. Not thread-safe.
class CACHE_MAP {
public:
    // Null for a word that is not cached.
    const std::string* find_obfuscated(const std::string& clear) const;
    const std::string* find_clear(const std::string& obfuscated) const;

    // Replaces an earlier entry for the clear word.
    void store(const std::string& clear, const std::string& obfuscated);

private:
    std::unordered_map<std::string, std::string> m_by_clear;
    std::unordered_map<std::string, std::string> m_by_obfuscated;
};

// An unknown name is an internal error.
const OBFUSCATION_MAP& get_obfuscation_map(const std::string& map_name);
CACHE_MAP& get_obfuscation_cache_map(const std::string& map_name);

}  // namespace GEN::OBFUSCATOR
