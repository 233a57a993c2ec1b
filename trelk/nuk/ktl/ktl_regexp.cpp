#include "trelk/nuk/ktl/ktl_regexp.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "trelk/nuk/ktl/internal/ktl_debug.h"

struct KTL_REGEXP::COMPILED {
    boost::regex expression;
};

constinit std::atomic<bool> KTL_REGEXP::m_show_debug_msgs = false;

namespace {

using RANGE = KTL_REGEXP::RANGE;

boost::regex::flag_type syntax_options(bool case_sensitive) {
    static const bool posix = std::getenv("KTL_REGEXP_POSIX") != nullptr;
    const boost::regex::flag_type syntax = posix ? boost::regex::extended : boost::regex::perl;
    return case_sensitive ? syntax : syntax | boost::regex::icase;
}

std::string_view up_to_first_zero(const std::string& text) {
    return std::string_view(text).substr(0, text.find('\0'));
}

// The engine throws when a match grows too complex; that counts as no match.
template <typename MATCHER>
bool try_match(MATCHER matcher, std::string* error = nullptr) {
    try {
        return matcher();
    } catch (const std::runtime_error& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return false;
    }
}

// `groups` is empty after a failed search.
void describe_search(const std::string& pattern, const std::string& window, size_t offset,
                     const std::vector<RANGE>& groups) {
    if (groups.empty()) {
        ktl_debug("pattern:'%s' str:'%s' failed", pattern.c_str(), window.c_str());
        return;
    }
    const auto text_of = [&](RANGE range) { return window.substr(range.begin - offset, range.end - range.begin); };
    ktl_debug("pattern:'%s' str:'%s' matched:'%s'", pattern.c_str(), window.c_str(), text_of(groups[0]).c_str());
    for (size_t index = 1; index < groups.size(); ++index) {
        ktl_debug("\tgroup(%d):'%s'", static_cast<int>(index), text_of(groups[index]).c_str());
    }
}

}  // namespace

KTL_REGEXP::KTL_REGEXP(const std::string& text, bool case_sensitive) {
    pattern(text, case_sensitive);
}

bool KTL_REGEXP::pattern(const std::string& text, bool case_sensitive) {
    m_compiled.reset();
    try {
        m_compiled = std::make_shared<COMPILED>(COMPILED{boost::regex(text.c_str(), syntax_options(case_sensitive))});
        m_pattern = text;
    } catch (const std::runtime_error& failure) {
        m_last_error = failure.what();
    }
    m_groups.resize(m_compiled ? m_compiled->expression.mark_count() + 1 : 1);
    return is_pattern_valid();
}

RANGE KTL_REGEXP::search(const std::string& text, size_t start, size_t length) {
    const std::string_view subject = up_to_first_zero(text);
    return start <= subject.size() ? search_window(subject.substr(start, length), start) : record_no_match();
}

int KTL_REGEXP::match(const char* text, size_t, size_t) {
    const std::string_view subject = text != nullptr ? text : "";
    const int result = find_groups(subject, 0, EXTENT::WHOLE) ? static_cast<int>(subject.size()) : -1;
    if (m_show_debug_msgs) {
        std::printf("match:'%s' str:'%s' = %d\n", m_pattern.c_str(), subject.data(), result);
    }
    return result;
}

int KTL_REGEXP::match(const std::string& text, size_t, size_t) {
    return match(text.c_str());
}

bool KTL_REGEXP::match_exists(const std::string& text) const {
    return m_compiled && try_match([&] { return boost::regex_search(text.c_str(), m_compiled->expression); });
}

bool KTL_REGEXP::exact_match_exists(const std::string& text) const {
    return m_compiled && try_match([&] { return boost::regex_match(text.c_str(), m_compiled->expression); });
}

size_t KTL_REGEXP::replace(std::string& text, const std::string& replacement, bool all, size_t start, size_t length) {
    const std::string_view subject = up_to_first_zero(text);
    if (start > subject.size()) {
        record_no_match();
        return 0;
    }

    // The result grows in one pass; each remaining window is searched as if it already stood at its end.
    std::string_view window = subject.substr(start, length);
    std::string result = text.substr(0, start);
    size_t count = 0;
    do {
        const size_t offset = result.size();
        const RANGE found = search_window(window, offset);
        if (found.begin == found.end) {  // not found, or empty
            break;
        }
        result.append(window.substr(0, found.begin - offset)).append(replacement);
        window.remove_prefix(found.end - offset);
        ++count;
    } while (all && !window.empty());

    if (count != 0) {
        result.append(text, static_cast<size_t>(window.data() - text.data()));
        text = std::move(result);
    }
    return count;
}

RANGE KTL_REGEXP::group(size_t index) const {
    return index < m_groups.size() && m_groups[index].end != 0 ? m_groups[index] : not_found();
}

void KTL_REGEXP::enable_debug_msgs(bool on) {
    m_show_debug_msgs = on;
}

bool KTL_REGEXP::find_groups(std::string_view window, size_t offset, EXTENT extent) {
    const char* const first = window.data();
    const char* const last = first + window.size();
    boost::cmatch results;
    const auto matcher = [&] {
        return extent == EXTENT::WHOLE ? boost::regex_match(first, last, results, m_compiled->expression)
                                       : boost::regex_search(first, last, results, m_compiled->expression);
    };
    if (!m_compiled || !try_match(matcher, &m_last_error)) {
        record_no_match();
        return false;
    }

    const auto position = [&](const char* character) { return offset + static_cast<size_t>(character - first); };
    for (size_t index = 0; index < m_groups.size(); ++index) {
        const boost::csub_match& part = results[static_cast<int>(index)];
        m_groups[index] =
            part.matched ? RANGE{position(part.first), position(part.second)} : RANGE{position(last), position(last)};
    }
    return true;
}

RANGE KTL_REGEXP::search_window(std::string_view window, size_t offset) {
    const bool found = find_groups(window, offset, EXTENT::ANYWHERE);
    if (m_show_debug_msgs && m_compiled) {
        describe_search(m_pattern, std::string(window), offset, found ? m_groups : std::vector<RANGE>());
    }
    return m_groups[0];
}

RANGE KTL_REGEXP::record_no_match() {
    m_groups.resize(std::max<size_t>(m_groups.size(), 1));
    return m_groups[0] = not_found();
}
