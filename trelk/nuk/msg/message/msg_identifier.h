#pragma once

#include <cstddef>
#include <string>

#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/pdb/pdb_object.h"

// An owned text the size of one pointer; location schemas share one for each source name.
// A null text and an empty one mean the same everywhere. A setter may be given a part of the identifier's own text.
class MSG_EXPORT MSG_IDENTIFIER {
public:
    MSG_IDENTIFIER() = default;
    MSG_IDENTIFIER(const char* text);
    MSG_IDENTIFIER(const std::string& text);
    MSG_IDENTIFIER(const MSG_IDENTIFIER& other);
    MSG_IDENTIFIER& operator=(const MSG_IDENTIFIER& other);
    ~MSG_IDENTIFIER();

    void set_string(const char* text);
    void set_string(const std::string& text);

    // Takes `size` characters, or fewer when a NUL comes first.
    void set_string_with_size(const char* text, size_t size);

    // Takes over a text that was allocated with new[], or null.
    void set_string_no_copy(const char* text);

    // Never null.
    const char* get_string() const { return m_string != nullptr ? m_string : ""; }
    const char* c_str() const { return get_string(); }
    size_t size() const;
    bool empty() const { return *get_string() == '\0'; }

    // Negative, zero or positive, like strcmp.
    int compare_string(const char* text) const;
    int compare(const MSG_IDENTIFIER& other) const { return compare_string(other.m_string); }
    int compare(const std::string& text) const { return compare_string(text.c_str()); }
    int compare(const char* text) const { return compare_string(text); }

    bool operator==(const MSG_IDENTIFIER& other) const { return compare(other) == 0; }
    bool operator==(const char* text) const { return compare_string(text) == 0; }
    bool operator<(const MSG_IDENTIFIER& other) const { return compare(other) < 0; }
    bool operator<(const char* text) const { return compare_string(text) < 0; }

    PDB_CLASS(MSG_IDENTIFIER, PDB_ODB_SEG_BASE);

private:
    char* m_string = nullptr;
};
