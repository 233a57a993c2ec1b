#include "examples/fetch/fetch_options.h"

#include <charconv>
#include <stdexcept>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/ktl/ktl_md5.h"

const char* const FETCH_USAGE = R"(Usage: fetch_example [--dir DIR] [--jobs N] [--proxy TEXT] [--md5 FILE] URL...

Saves each URL under its last path component, resuming a file that is already partly there.
Exits with 0 only when every file is whole.

  --dir DIR     where the files go (default: the current directory)
  --jobs N      how many to download at once (default: 4)
  --proxy TEXT  [user[:password]@]host[:port]
  --md5 FILE    check the files against this output of md5sum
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

std::map<std::string, std::string> read_digests(const std::string& path) {
    constexpr size_t DIGEST_LENGTH = KTL_MD5::LENGTH_OF_WELL_FORMED_DIGEST;
    constexpr size_t NAME_COLUMN = DIGEST_LENGTH + 2;
    std::vystra_ifstream file(path);
    if (!file) {
        throw std::invalid_argument("cannot read " + path);
    }
    std::map<std::string, std::string> digests;
    for (std::string line; std::getline(file, line);) {
        if (line.size() > NAME_COLUMN) {
            const std::string name = line.substr(NAME_COLUMN);
            gen_tolower(digests[name.substr(name.rfind('/') + 1)] = line.substr(0, DIGEST_LENGTH));
        }
    }
    return digests;
}
