#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// A queue that merges ascending runs of indexed names into ranges, and expands ranges again.
//
//     push_back: data[0] data[1] data[2]            ->  data[0:2]
//     push_back: a[0][0] a[0][1] a[1][0] a[1][1]    ->  a[0:1][0:1]
//     expand_front and pop_front: m[0:1][2:3]       ->  m[0][2] m[0][3] m[1][2] m[1][3]
//
// Copies are independent. Not thread-safe.
class GEN_EXPORT GEN_INDEX_COMPRESSOR_QUEUE {
public:
    // Which numbers in a name count as indices.
    enum BRACKET_TYPE {
        BRACKETS_ONLY,             // [3] and [3:7]
        BARE_NUMBERS,              // also numbers without brackets
        BARE_NUMBERS_AFTER_TILDE,  // also numbers without brackets between a "~" and the next ":" or "|"
    };

    // With `error_check`, destroying a queue that still holds names is an internal error.
    explicit GEN_INDEX_COMPRESSOR_QUEUE(bool error_check = true, BRACKET_TYPE type = BRACKETS_ONLY);
    GEN_INDEX_COMPRESSOR_QUEUE(const GEN_INDEX_COMPRESSOR_QUEUE&) = default;
    GEN_INDEX_COMPRESSOR_QUEUE& operator=(const GEN_INDEX_COMPRESSOR_QUEUE&) = default;
    ~GEN_INDEX_COMPRESSOR_QUEUE();

    void push_back(const std::string& name);

    bool empty() const { return m_elements.empty(); }

    // Whether some element is final: the name pushed after it did not continue it.
    bool ready() const { return m_ready_count != 0; }

    // The first element's name, valid until the queue changes. An empty queue is an internal error.
    const std::string& front() const;

    // Like front(), after splitting the first element until it holds no range. The pieces of a final one are final.
    const std::string& expand_front();

    void pop_front();  // does nothing to an empty queue
    void clear();

private:
    struct ELEMENT {
        std::string m_name;
        bool m_merged = false;  // has absorbed a later name
        bool m_ready = false;   // is final
    };

    void mark_ready(ELEMENT& element);
    void merge_backward();
    bool split_front();
    void update_bare_mode(char stored);

    bool merge(std::string& stored, const std::string& name, bool& same_text);
    bool scan_index(char& current, const char*& cursor, int range[2]) const;
    bool scan_int(char& current, const char*& cursor, int& value) const;

    bool m_error_check;
    std::list<ELEMENT> m_elements;
    int32_t m_ready_count = 0;
    bool m_bare_numbers;
    bool m_bare_after_tilde;
    bool m_bare_mode = false;  // whether bare numbers count where the comparison stands
};
