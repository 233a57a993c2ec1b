#include "examples/fetch/fetch_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/ktl/ktl_md5.h"

const char* const FETCH_USAGE = R"(Usage: fetch_example [--dir DIR] [--jobs N] [--proxy TEXT] [--md5 FILE] URL...

Saves each URL under its last path component, resuming a file that is already partly there.
Exits with 0 only when every file is whole.

  --dir DIR     where the files go (default: the current directory)
  --jobs N      how many to download at once (default: 4)
  --proxy TEXT  [user[:password]@]host[:port]
  --md5 FILE    check the files against this list, as md5sum -c reads it
  --help        show this text
)";

namespace {

int parse_jobs(const std::string& text) {
    int jobs = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, jobs).ptr != end || jobs < 1) {
        throw std::invalid_argument("--jobs needs a positive number");
    }
    return jobs;
}

}  // namespace

FETCH_OPTIONS parse_options(int argc, const char** argv) {
    FETCH_OPTIONS options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const auto value = [&] { return ++i < argc ? argv[i] : throw std::invalid_argument(word + " needs a value"); };
        if (word == "--dir") {
            options.directory = value();
        } else if (word == "--jobs") {
            options.jobs = parse_jobs(value());
        } else if (word == "--proxy") {
            options.proxy = value();
        } else if (word == "--md5") {
            options.digest_file = value();
        } else if (word == "--help") {
            options.help = true;
        } else if (word.starts_with("http://") || word.starts_with("https://")) {
            options.urls.push_back(word);
        } else {
            throw std::invalid_argument("argument " + std::to_string(i) +
                                        " is neither an option nor an http or https URL");
        }
    }
    if (options.urls.empty() && !options.help) {
        throw std::invalid_argument("no URL given");
    }
    return options;
}

std::string file_name_of(const std::string& url) {
    const size_t host = url.find("//") + 2;
    const std::string host_and_path = url.substr(host, url.find_first_of("?#") - host);
    const size_t slash = host_and_path.rfind('/');
    const std::string name = slash == std::string::npos ? "" : host_and_path.substr(slash + 1);
    // The framework takes a backslash for a separator too.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) {
        throw std::invalid_argument("a URL must end in a file name, not in \"" + name + '"');
    }
    return name;
}

namespace {

constexpr size_t DIGEST_LENGTH = KTL_MD5::LENGTH_OF_WELL_FORMED_DIGEST;

bool is_digest(std::string_view text) {
    return text.size() == DIGEST_LENGTH &&
           std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "MD5 (name) = digest", as md5sum --tag writes it; the blanks around the '(' and the '=' may be missing.
std::optional<std::pair<std::string, std::string>> tagged_line(std::string_view line) {
    if (!line.starts_with("MD5") || line.size() < 3 + 4 + DIGEST_LENGTH) {
        return std::nullopt;
    }
    const std::string_view digest = line.substr(line.size() - DIGEST_LENGTH);
    std::string_view rest = line.substr(3, line.size() - 3 - DIGEST_LENGTH);
    rest.remove_prefix(rest.starts_with(' ') ? 1 : 0);
    rest.remove_suffix(rest.ends_with(' ') ? 1 : 0);
    if (!rest.ends_with('=')) {
        return std::nullopt;
    }
    rest.remove_suffix(1);
    rest.remove_suffix(rest.ends_with(' ') ? 1 : 0);
    if (!is_digest(digest) || rest.size() < 2 || rest.front() != '(' || rest.back() != ')') {
        return std::nullopt;
    }
    return std::pair{std::string(rest.substr(1, rest.size() - 2)), std::string(digest)};
}

// "digest  name", or "digest *name" for a file read as binary; one blank or a tab alone will do as well.
std::optional<std::pair<std::string, std::string>> plain_line(std::string_view line) {
    if (line.size() < DIGEST_LENGTH + 2 || !is_digest(line.substr(0, DIGEST_LENGTH)) ||
        (line[DIGEST_LENGTH] != ' ' && line[DIGEST_LENGTH] != '\t')) {
        return std::nullopt;
    }
    std::string_view name = line.substr(DIGEST_LENGTH + 1);
    if (name.size() > 1 && (name.front() == ' ' || name.front() == '*')) {
        name.remove_prefix(1);
    }
    return std::pair{std::string(name), std::string(line.substr(0, DIGEST_LENGTH))};
}

// A line that begins with a backslash has "\\", "\n" and "\r" in its name for those characters.
std::string unescaped(const std::string& name) {
    std::string plain;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size()) {
            const char next = name[++i];
            plain += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            plain += name[i];
        }
    }
    return plain;
}

}  // namespace

// Reads what md5sum -c reads: either form, lines ending in CR LF, blanks before a line, comments, escaped names. A
// line of neither form is passed over, as md5sum passes over it with a warning.
std::map<std::string, std::string> read_digests(const std::string& path) {
    std::vystra_ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::invalid_argument("cannot read " + path);
    }
    std::map<std::string, std::string> digests;
    for (std::string text; std::getline(file, text);) {
        std::string_view line = text;
        line.remove_suffix(line.ends_with('\r') ? 1 : 0);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.starts_with('#')) {
            continue;
        }
        const bool escaped = line.starts_with('\\');
        line.remove_prefix(escaped ? 1 : 0);
        auto entry = tagged_line(line);
        if (!entry) {
            entry = plain_line(line);
        }
        if (entry) {
            const std::string name = escaped ? unescaped(entry->first) : entry->first;
            gen_tolower(digests[name.substr(name.rfind('/') + 1)] = entry->second);
        }
    }
    return digests;
}
