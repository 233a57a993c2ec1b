// Completion of the names of commands, options and option values.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "trelk/nuk/ytcl/ytcl_export.h"

class YTCL_COMPLETION_NODE;

// A set of words that only grows. Not thread-safe.
class YTCL_EXPORT YTCL_AUTO_COMPLETER {
public:
    // The directory holds the packages' word files; its name ends in '/'.
    explicit YTCL_AUTO_COMPLETER(std::string data_directory);
    ~YTCL_AUTO_COMPLETER();

    // Adds the words of the package's files "<short name>.cmds", ".options" and ".enums", once.
    void load_package(std::string name);

    void add_word(std::string word);
    void add_words(const std::vector<std::string>& words);

    // The longest text with which all words that start with the prefix start, or "" when there are none.
    [[nodiscard]] std::string complete(std::string prefix) const;

    // Appends the words that start with the prefix. When `out` would hold more than `count`, it is cut to that many and
    // "..." follows them.
    void list_completions(std::string prefix, std::vector<std::string>* out, size_t count) const;

    // Appends, in order, the words that match a pattern whose only wildcard is '*'. A pattern that starts with it
    // passes over options and over the values of options that are no command's name.
    void match_pattern(std::string pattern, std::vector<std::string>* out) const;

private:
    std::unique_ptr<YTCL_COMPLETION_NODE> m_root;
    std::string m_data_directory;
    std::set<std::string> m_loaded_packages;
    std::set<std::string> m_option_values;  // from the packages' ".enums" files
    std::set<std::string> m_commands;       // from their ".cmds" files
};

// The process's store, which learns the words of every package that is set up or loaded.
YTCL_EXPORT YTCL_AUTO_COMPLETER* ytcl_get_auto_completer();
