#include "trelk/nuk/ver/ver_versions.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/ver/internal/ver_patch_marks.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

// Newest first; a release's offset is its distance from the last entry. Stored data holds offsets, so only ever add at
// the front.
constexpr std::array NUMBERED_RELEASES = {
    "23.4", "23.3", "23.2", "23.1", "22.4", "22.3", "22.2", "22.1", "21.3", "21.1", "20.3",
    "20.1", "19.3", "19.1", "18.1", "18.0", "17.1", "17.0", "16.1", "16.0", "15.1", "15.0",
    "14.1", "14.0", "13.1", "13.0", "12.1", "12.0", "11.1", "11.0", "10.1", "10.0", "9.1",
    "9.0",  "8.1",  "8.0",  "7.2",  "7.1",  "6.1",  "6.0",  "5.1",  "5.0",  "4.2",  "4.1",
};

constexpr std::array OLDER_RELEASES = {
    "4.0",     "3.1",     "3.0",     "2.2",     "2.1",     "2.0",     "1.2",     "1.1",     "1.0",
    "2000.12", "2000.09", "2000.08", "2000.06", "2000.02", "1999.10", "1999.09", "1999.06", "1999.05",
};

constexpr int OFFSET_SHIFT = 24;
constexpr int BUILD_NUMBER_SHIFT = 8;
constexpr int BUILD_NUMBER_MASK = 0xFFFF;

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

long leading_number(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

std::vector<std::string> components(const std::string& version) {
    return ver_split(version, ".");
}

// "Build 79" occurs in "Build 79 SC", but not in "Build 790".
bool contains_whole(const std::string& text, const std::string& phrase) {
    for (size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
        if (!is_digit(text[at + phrase.size()])) {
            return true;
        }
    }
    return false;
}

}  // namespace

const std::vector<std::string>& ver_get_all_versions() {
    // Never destroyed: other threads keep running while the process exits.
    static const BRENVOX_NO_DESTRUCTOR<std::vector<std::string>> versions([] {
        std::vector<std::string> all(NUMBERED_RELEASES.begin(), NUMBERED_RELEASES.end());
        all.insert(all.end(), OLDER_RELEASES.begin(), OLDER_RELEASES.end());
        return all;
    }());
    return *versions;
}

int ver_get_version_offset(const std::string& version) {
    const auto found = std::find(NUMBERED_RELEASES.rbegin(), NUMBERED_RELEASES.rend(), version);
    return found == NUMBERED_RELEASES.rend() ? -1 : static_cast<int>(found - NUMBERED_RELEASES.rbegin());
}

int ver_get_current_version_index_number() {
    const int offset = std::max(ver_get_version_offset(ver_get_version()), 0);
    const auto build_number = static_cast<int>(leading_number(ver_get_build_number()));
    const auto service_pack = static_cast<int>(leading_number(ver_get_service_pack()));
    return (offset << OFFSET_SHIFT) + (build_number << BUILD_NUMBER_SHIFT) + service_pack;
}

int ver_get_version_offset_from_version_index(int index) {
    return index >> OFFSET_SHIFT;
}

int ver_get_build_number_from_version_index(int index) {
    return (index >> BUILD_NUMBER_SHIFT) & BUILD_NUMBER_MASK;
}

std::vector<std::string> ver_split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    for (size_t start = 0; start < text.size();) {
        const size_t end = separator.empty() ? text.size() : std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return parts;
}

bool ver_compare_versions(const std::string& first, const std::string& second) {
    const std::vector<std::string> left = components(first);
    const std::vector<std::string> right = components(second);
    const auto difference = std::ranges::mismatch(left, right);
    return difference.in1 == left.end() || difference.in2 == right.end();
}

bool ver_is_later(const std::string& version, const std::string& other) {
    const std::vector<std::string> left = components(version);
    const std::vector<std::string> right = components(other);
    const auto difference = std::ranges::mismatch(left, right, {}, leading_number, leading_number);
    return difference.in1 != left.end() && difference.in2 != right.end() &&
           leading_number(*difference.in1) > leading_number(*difference.in2);
}

bool ver_is_valid_version(const std::string& version) {
    std::vector<std::string> parts = components(version);
    if (!parts.empty()) {
        parts.back() = parts.back().substr(0, 1);
    }
    return std::ranges::all_of(parts, [](const std::string& part) { return std::ranges::all_of(part, is_digit); });
}

bool ver_is_db_compatible(const std::string& database_version) {
    if (contains_whole(database_version, ver_get_full_version(true))) {
        return true;
    }
    return contains_whole(database_version, ver_get_version_string()) &&
           contains_whole(database_version, ver_get_build_number_string()) && !ver_patches_change_database();
}
