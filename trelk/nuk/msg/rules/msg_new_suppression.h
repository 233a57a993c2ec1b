// Wildcard rules that suppress messages by id, text and hierarchy path. Matching writes nothing, so any number of
// threads may match against rules that nobody changes.
#pragma once

#include <compare>
#include <cstddef>
#include <set>
#include <string>

#include "trelk/nuk/ktl/ktl_regexp.h"
#include "trelk/nuk/msg/msg_export.h"

class MSG_POST;

// In both patterns "*" stands for any text and "+" repeats the character before it; an empty pattern matches
// everything, and one that makes no sense nothing. Letter case counts.
class MSG_EXPORT MSG_NEW_SUPPRESSION_RULE {
public:
    static constexpr unsigned ANY_ID = 9999;

    // `substring` is sought, as whole words, anywhere in the text. `hierarchy` must match the whole path.
    MSG_NEW_SUPPRESSION_RULE(unsigned message_id, const std::string& substring, const std::string& hierarchy);
    MSG_NEW_SUPPRESSION_RULE(const MSG_NEW_SUPPRESSION_RULE&) = default;
    MSG_NEW_SUPPRESSION_RULE& operator=(const MSG_NEW_SUPPRESSION_RULE&) = default;
    virtual ~MSG_NEW_SUPPRESSION_RULE() = default;

    bool is_match(unsigned id, const std::string& text, const std::string& hierarchy) const;
    bool is_match(const MSG_POST* message) const;

    unsigned get_message_id() const { return m_message_id; }
    const char* get_substring() const { return m_substring.c_str(); }
    const char* get_hierarchy() const { return m_hierarchy.c_str(); }

    // By id, then by the two patterns as written.
    std::strong_ordering operator<=>(const MSG_NEW_SUPPRESSION_RULE& other) const;
    bool operator==(const MSG_NEW_SUPPRESSION_RULE& other) const { return (*this <=> other) == 0; }

private:
    unsigned m_message_id;
    std::string m_substring;
    std::string m_hierarchy;
    KTL_REGEXP m_substring_expression;
    KTL_REGEXP m_hierarchy_expression;
};

// An ordered set of rules. A message is tried only against those of its own id and those of ANY_ID.
class MSG_EXPORT MSG_NEW_SUPPRESSION_RULE_COLLECTION {
    // The rules' own order, in which a bare id finds all of its rules.
    struct ORDER {
        using is_transparent = void;
        using RULE = MSG_NEW_SUPPRESSION_RULE;

        bool operator()(const RULE& a, const RULE& b) const { return a < b; }
        bool operator()(const RULE& rule, unsigned id) const { return rule.get_message_id() < id; }
        bool operator()(unsigned id, const RULE& rule) const { return id < rule.get_message_id(); }
    };
    using RULE_SET = std::set<MSG_NEW_SUPPRESSION_RULE, ORDER>;

public:
    using const_iterator = RULE_SET::const_iterator;

    virtual ~MSG_NEW_SUPPRESSION_RULE_COLLECTION() = default;

    // Equal rules stay single.
    void add_rule(const MSG_NEW_SUPPRESSION_RULE& rule) { m_rules.insert(rule); }
    void clear_rules() { m_rules.clear(); }

    bool is_match(unsigned id, const std::string& text, const std::string& hierarchy) const;
    bool is_match(const MSG_POST* message) const;

    // Try only the rules of this very id, or only those of ANY_ID.
    bool is_match_for_exact_id(unsigned id, const std::string& text, const std::string& hierarchy) const;
    bool is_match_for_wildcard_id(const std::string& text, const std::string& hierarchy) const;

    bool empty() const { return m_rules.empty(); }
    size_t size() const { return m_rules.size(); }
    const_iterator begin() const { return m_rules.begin(); }
    const_iterator end() const { return m_rules.end(); }

private:
    RULE_SET m_rules;
};

// A source of suppression rules.
class MSG_EXPORT MSG_NEW_RULE_READER {
public:
    virtual ~MSG_NEW_RULE_READER() = default;

    // Adds to what the collection holds.
    virtual void get_rules(MSG_NEW_SUPPRESSION_RULE_COLLECTION& rules) = 0;
};

// Reads a message file in which the id, text and hierarchy path of each top-level message make a rule. A file that
// cannot be read adds none.
class MSG_EXPORT MSG_NEW_RULE_READER_FROM_SRF : public MSG_NEW_RULE_READER {
public:
    explicit MSG_NEW_RULE_READER_FROM_SRF(const std::string& file_name) : m_file_name(file_name) {}

    void get_rules(MSG_NEW_SUPPRESSION_RULE_COLLECTION& rules) override;

private:
    std::string m_file_name;
};
