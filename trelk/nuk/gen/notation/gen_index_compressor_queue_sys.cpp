#include "trelk/h/gen_index_compressor_queue_sys.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/text/gen_ascii.h"

namespace {

enum BOUND { LOW, HIGH };

// A number that has reached this takes no further digit.
constexpr int DIGIT_LIMIT = std::numeric_limits<int>::max() / 10;

// A place in a text: the character just read, and the address after it.
struct READER {
    explicit READER(const std::string& text)
        : m_current(text[0]), m_cursor(text.c_str() + 1), m_end(text.c_str() + text.size()) {}

    void advance() { m_current = *m_cursor++; }
    const char* position() const { return m_cursor - 1; }
    bool at_end() const { return position() == m_end; }
    std::string_view rest() const { return {position(), m_end}; }

    char m_current;
    const char* m_cursor;
    const char* m_end;
};

// Moves both readers over a "[" and the digits that they have in common. False unless both stand at a "[".
bool skip_malformed_index(READER& left, READER& right) {
    if (left.m_current != '[' || right.m_current != '[') {
        return false;
    }
    do {
        left.advance();
        right.advance();
    } while (gen_ascii_isdigit(left.m_current) && left.m_current == right.m_current);
    return true;
}

}  // namespace

GEN_INDEX_COMPRESSOR_QUEUE::GEN_INDEX_COMPRESSOR_QUEUE(bool error_check, BRACKET_TYPE type)
    : m_error_check(error_check),
      m_bare_numbers(type == BARE_NUMBERS),
      m_bare_after_tilde(type == BARE_NUMBERS_AFTER_TILDE) {}

GEN_INDEX_COMPRESSOR_QUEUE::~GEN_INDEX_COMPRESSOR_QUEUE() {
    GEN_CHECK_TEXT(!m_error_check || empty(), "!m_error_check || m_head == NULL && m_tail == NULL");
}

void GEN_INDEX_COMPRESSOR_QUEUE::push_back(const std::string& name) {
    if (!empty()) {
        ELEMENT& last = m_elements.back();
        bool same_text = true;
        if (merge(last.m_name, name, same_text)) {
            last.m_merged = true;
            merge_backward();
            return;
        }
        // A range followed by a name of the same text stays open: that name may grow into the range's next row.
        if (!last.m_merged || !same_text) {
            mark_ready(last);
        }
    }
    m_elements.push_back({name});
}

const std::string& GEN_INDEX_COMPRESSOR_QUEUE::front() const {
    GEN_CHECK(!empty());
    return m_elements.front().m_name;
}

const std::string& GEN_INDEX_COMPRESSOR_QUEUE::expand_front() {
    while (split_front()) {
    }
    return front();
}

void GEN_INDEX_COMPRESSOR_QUEUE::pop_front() {
    if (!empty()) {
        m_ready_count -= m_elements.front().m_ready ? 1 : 0;
        m_elements.pop_front();
    }
}

void GEN_INDEX_COMPRESSOR_QUEUE::clear() {
    m_elements.clear();
    m_ready_count = 0;
}

void GEN_INDEX_COMPRESSOR_QUEUE::mark_ready(ELEMENT& element) {
    if (!std::exchange(element.m_ready, true)) {
        ++m_ready_count;
    }
}

// Folds the last element into the one before it for as long as it continues that one.
void GEN_INDEX_COMPRESSOR_QUEUE::merge_backward() {
    while (m_elements.size() > 1) {
        const ELEMENT& last = m_elements.back();
        ELEMENT& previous = *std::prev(m_elements.end(), 2);
        bool same_text = true;
        if (!merge(previous.m_name, last.m_name, same_text)) {
            return;
        }
        previous.m_merged = true;
        if (last.m_ready) {
            --m_ready_count;
            mark_ready(previous);
        }
        m_elements.pop_back();
    }
}

// Replaces the first element by one for each value of its first range. False when it holds no range.
bool GEN_INDEX_COMPRESSOR_QUEUE::split_front() {
    const std::string& name = front();
    for (READER reader(name); !reader.at_end();) {
        const std::string_view prefix(name.c_str(), reader.position());
        int range[2];
        if (reader.m_current != '[' || !scan_index(reader.m_current, reader.m_cursor, range)) {
            reader.advance();
        } else if (range[LOW] < range[HIGH]) {
            const auto successor = std::next(m_elements.begin());
            for (int value = range[LOW]; value <= range[HIGH]; ++value) {
                const auto piece =
                    m_elements.insert(successor, {fmt::format("{}[{}]{}", prefix, value, reader.rest())});
                if (m_elements.front().m_ready) {
                    mark_ready(*piece);
                }
            }
            pop_front();
            return true;
        }
    }
    return false;
}

void GEN_INDEX_COMPRESSOR_QUEUE::update_bare_mode(char stored) {
    if (stored == '~' && m_bare_after_tilde) {
        m_bare_mode = true;
    } else if (stored == ':' || stored == '|') {
        m_bare_mode = m_bare_numbers;
    }
}

// Widens `stored` to take in `name` if the two differ in exactly one index, which `name` continues upward.
// `same_text` becomes false when they differ in a character outside the indices.
bool GEN_INDEX_COMPRESSOR_QUEUE::merge(std::string& stored, const std::string& name, bool& same_text) {
    same_text = true;
    m_bare_mode = m_bare_numbers;
    READER left(stored);
    READER right(name);
    int differing_indices = 0;
    std::optional<std::string> merged;

    while (same_text && !left.at_end() && !right.at_end()) {
        update_bare_mode(left.m_current);
        if (right.m_current != '[' && !(m_bare_mode && gen_ascii_isdigit(right.m_current))) {
            same_text = left.m_current == right.m_current;
            left.advance();
            right.advance();
            continue;
        }
        READER after_left = left;
        READER after_right = right;
        int old_range[2];
        int new_range[2];
        if (!scan_index(after_left.m_current, after_left.m_cursor, old_range) ||
            !scan_index(after_right.m_current, after_right.m_cursor, new_range)) {
            if (!skip_malformed_index(left, right)) {
                return false;
            }
            continue;
        }
        differing_indices += old_range[LOW] != new_range[LOW] || old_range[HIGH] != new_range[HIGH] ? 1 : 0;
        if (old_range[HIGH] + 1 == new_range[LOW]) {
            const std::string_view prefix(name.c_str(), right.position());
            merged = fmt::format("{}[{}:{}]{}", prefix, old_range[LOW], new_range[HIGH], after_right.rest());
        }
        left = after_left;
        right = after_right;
    }

    if (!merged || differing_indices != 1 || !same_text || !left.at_end() || !right.at_end()) {
        return false;
    }
    stored = std::move(*merged);
    return true;
}

// Reads an index that begins with `current`, low bound first. Changes nothing when there is none.
bool GEN_INDEX_COMPRESSOR_QUEUE::scan_index(char& current, const char*& cursor, int range[2]) const {
    const bool bracketed = current == '[';
    if (!bracketed && !m_bare_mode) {
        return false;
    }
    const char* next = cursor;
    char character = bracketed ? *next++ : current;

    int first = 0;
    if (!scan_int(character, next, first)) {
        return false;
    }
    int second = first;
    if (character == ':') {
        character = *next++;
        if (!scan_int(character, next, second)) {
            return false;
        }
    }
    if (bracketed != (character == ']')) {
        return false;
    }
    current = bracketed ? *next++ : character;
    cursor = next;
    range[LOW] = std::min(first, second);
    range[HIGH] = std::max(first, second);
    return true;
}

// Reads a number that begins with `current`. False when it has no digit or too many.
bool GEN_INDEX_COMPRESSOR_QUEUE::scan_int(char& current, const char*& cursor, int& value) const {
    const bool negative = current == '-' && gen_ascii_isdigit(*cursor);
    if (negative) {
        current = *cursor++;
    }
    bool valid = gen_ascii_isdigit(current);
    for (value = 0; gen_ascii_isdigit(current); current = *cursor++) {
        valid = value < DIGIT_LIMIT;
        if (valid) {
            value = value * 10 + (current - '0');
        }
    }
    value = negative ? -value : value;
    return valid;
}
