#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"

#include <tcl.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/ytcl/completion/internal/ytcl_completion_node.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"

namespace {

constexpr size_t WORD_DEPTH = 3;
constexpr size_t NO_LIMIT = std::numeric_limits<size_t>::max();

enum WORD_KIND { COMMAND, OPTION, OPTION_VALUE };

struct WORD_FILE {
    const char* suffix;
    const char* word_prefix;
    size_t shortest_line;
    WORD_KIND kind;
};

constexpr WORD_FILE WORD_FILES[] = {
    {".cmds", "", 1, COMMAND}, {".options", "-", 1, OPTION}, {".enums", "", 2, OPTION_VALUE}};

// The Tcl pattern in which only '*' is special.
std::string to_tcl_pattern(std::string_view pattern) {
    std::string glob;
    for (const char c : pattern) {
        if (c == '?' || c == '[' || c == '\\') {
            glob += '\\';
        }
        glob += c;
    }
    return glob;
}

bool is_option(const std::string& word) {
    return word.starts_with('-') || word.starts_with('=');
}

}  // namespace

YTCL_AUTO_COMPLETER::YTCL_AUTO_COMPLETER(std::string data_directory)
    : m_root(std::make_unique<YTCL_COMPLETION_NODE>()), m_data_directory(std::move(data_directory)) {}

YTCL_AUTO_COMPLETER::~YTCL_AUTO_COMPLETER() = default;

void YTCL_AUTO_COMPLETER::load_package(std::string name) {
    if (!m_loaded_packages.insert(ytcl_get_short_package_name(name.c_str())).second) {
        return;
    }
    for (const WORD_FILE& file : WORD_FILES) {
        std::vystra_ifstream in(ytcl_get_package_file(m_data_directory, name.c_str(), file.suffix));
        for (std::string line; ytcl_read_whole_line(in, &line);) {
            if (line.size() >= file.shortest_line) {
                add_word(file.word_prefix + line);
                if (file.kind == COMMAND) {
                    m_commands.insert(line);
                } else if (file.kind == OPTION_VALUE) {
                    m_option_values.insert(line);
                }
            }
        }
    }
}

void YTCL_AUTO_COMPLETER::add_word(std::string word) {
    m_root->insert(word, WORD_DEPTH);
}

void YTCL_AUTO_COMPLETER::add_words(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        add_word(word);
    }
}

std::string YTCL_AUTO_COMPLETER::complete(std::string prefix) const {
    return m_root->complete(prefix);
}

void YTCL_AUTO_COMPLETER::list_completions(std::string prefix, std::vector<std::string>* out, size_t count) const {
    m_root->list(prefix, *out, count);
    if (out->size() > count) {
        out->resize(count);
        out->emplace_back("...");
    }
}

void YTCL_AUTO_COMPLETER::match_pattern(std::string pattern, std::vector<std::string>* out) const {
    std::vector<std::string> candidates;
    m_root->list(pattern.substr(0, pattern.find('*')), candidates, NO_LIMIT);
    std::ranges::sort(candidates);

    const std::string glob = to_tcl_pattern(pattern);
    for (std::string& word : candidates) {
        const bool is_value_only = m_option_values.contains(word) && !m_commands.contains(word);
        if (!(pattern.starts_with('*') && (is_option(word) || is_value_only)) &&
            Tcl_StringMatch(word.c_str(), glob.c_str())) {
            out->push_back(std::move(word));
        }
    }
}

YTCL_AUTO_COMPLETER* ytcl_get_auto_completer() {
    // Never destroyed: libraries close their package set-ups while they are unloaded.
    static BRENVOX_NO_DESTRUCTOR<YTCL_AUTO_COMPLETER> completer(ytcl_get_tcl_directory() + "auto_completion/");
    return completer.get();
}
