#include "trelk/nuk/tst/tst_template.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/tst/internal/tst_flags.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

constexpr char TEMPLATE_FILE[] = "./reg.rin";
constexpr char MESSAGE_SECTION[] = "Message Section";
constexpr int RESULT_FILE_MODE = 0666;
constexpr std::chrono::seconds FLUSH_LOCK_TIMEOUT{10};

std::string without(std::string text, std::string_view characters) {
    std::erase_if(text, [characters](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

// What some editors put at the start of a UTF-8 file; it belongs to no line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool drop_byte_order_mark(std::string& text) {
    if (!text.starts_with(BYTE_ORDER_MARK)) {
        return false;
    }
    text.erase(0, BYTE_ORDER_MARK.size());
    return true;
}

bool is_session_line(const std::string& line) {
    return line.starts_with('[');
}

std::string session_name(const std::string& line) {
    return without(line, "[]\t\r\n");
}

TST_ENTRY tst_parse_key_value_line(const std::string& line) {
    const std::string text = without(line, "\t\r\n");
    const size_t equals = text.find('=');
    return {gen_remove_leading_and_trailing_spaces(text.substr(0, equals)),
            equals == std::string::npos ? "" : gen_remove_leading_and_trailing_spaces(text.substr(equals + 1))};
}

std::string result_line(const TST_SESSION& session, const TST_ENTRY& entry) {
    if (session.name != MESSAGE_SECTION) {
        return entry.key + " = " + entry.value + '\n';
    }
    return entry.value.empty() ? entry.key + '\n' : entry.key + ' ' + entry.value + '\n';
}

std::string result_block(const std::list<TST_SESSION>& sessions) {
    std::string block;
    for (const TST_SESSION& session : sessions) {
        block += '[' + session.name + "]\n";
        for (const TST_ENTRY& entry : session.entries) {
            if (entry.modified) {
                block += result_line(session, entry);
            }
        }
        block += '\n';
    }
    return block + '\n';
}

// Every block that a flush appends ends in an empty line after its last session's empty line. A file written by an
// editor or on another system may end its lines with a carriage return as well.
constexpr std::string_view BLOCK_END = "\n\n\n";
constexpr std::string_view RETURNS_BLOCK_END = "\n\r\n\r\n";
constexpr size_t TAIL_CHUNK = 64 * 1024;

// Where the last end of a block in the text ends, or npos.
size_t after_last_block_end(std::string_view text) {
    const size_t plain = text.rfind(BLOCK_END);
    const size_t returns = text.rfind(RETURNS_BLOCK_END);
    const size_t plain_end = plain == std::string_view::npos ? 0 : plain + BLOCK_END.size();
    const size_t returns_end = returns == std::string_view::npos ? 0 : returns + RETURNS_BLOCK_END.size();
    const size_t end = std::max(plain_end, returns_end);
    return end == 0 ? std::string_view::npos : end;
}

// A block is appended in one write, so what a flush that was killed, or that met a full disk and could not take back
// what it had written, leaves after the last whole block begins with a session line and ends inside a line: that is
// torn and is cut away. A tail that ends in a line feed is whole lines, written by hand or a last block whose empty
// lines an editor took away, and is kept, as is anything that does not begin with a session line.
bool is_torn(char first, char last) {
    return first == '[' && last != '\n';
}

// Where what a reader takes of a file's whole text ends.
size_t kept_of(std::string_view text) {
    const size_t found = after_last_block_end(text);
    const size_t whole = found == std::string_view::npos ? 0 : found;
    return whole < text.size() && is_torn(text[whole], text.back()) ? whole : text.size();
}

// What a kept tail lacks to end as a block does, given the last bytes of the file: its empty lines, with the line ends
// that the file's last line has.
std::string completion_of(std::string_view last) {
    const bool returns = last.ends_with("\r\n");
    const std::string_view line_end = returns ? "\r\n" : "\n";
    const std::string_view block_end = returns ? RETURNS_BLOCK_END : BLOCK_END;
    std::string ending(last);
    std::string completion;
    while (!ending.ends_with(block_end)) {
        ending += line_end;
        completion += line_end;
    }
    return completion;
}

bool read_exactly(int descriptor, uint64_t position, std::string& bytes) {
    const std::optional<size_t> count = osi_read_at(descriptor, position, std::as_writable_bytes(std::span(bytes)));
    return count && *count == bytes.size();
}

// What a flush does to the end of a results file before it appends: the length to cut it to, and the empty lines to
// write before the block so that a kept tail ends as a block does. Once completed, a tail is a block of its own, and a
// torn block after it takes nothing of it.
struct TAIL {
    uint64_t keep;
    std::string completion;
};

// The same for an open results file, reading no more than its end. Nothing when the file cannot be read.
std::optional<TAIL> tail_of(int descriptor, uint64_t size) {
    std::string piece;
    uint64_t whole = 0;
    for (uint64_t end = size; end > 0;) {
        const uint64_t start = end > TAIL_CHUNK ? end - TAIL_CHUNK : 0;
        // An end of a block may span two pieces, so each reaches into the one after it.
        piece.resize(std::min<uint64_t>(size, end + RETURNS_BLOCK_END.size() - 1) - start);
        if (!read_exactly(descriptor, start, piece)) {
            return std::nullopt;
        }
        if (const size_t found = after_last_block_end(piece); found != std::string::npos) {
            whole = start + found;
            break;
        }
        end = start;
    }
    if (whole == 0 && size >= BYTE_ORDER_MARK.size()) {
        std::string mark(BYTE_ORDER_MARK.size(), '\0');
        if (!read_exactly(descriptor, 0, mark)) {
            return std::nullopt;
        }
        whole = mark == BYTE_ORDER_MARK ? mark.size() : 0;
    }
    if (whole == size) {
        return TAIL{size, {}};
    }
    std::string first(1, '\0');
    std::string last(std::min<uint64_t>(size, RETURNS_BLOCK_END.size()), '\0');
    if (!read_exactly(descriptor, whole, first) || !read_exactly(descriptor, size - last.size(), last)) {
        return std::nullopt;
    }
    if (is_torn(first[0], last.back())) {
        return TAIL{whole, {}};
    }
    return TAIL{size, completion_of(last)};
}

// The file by whatever name it has, opened as the shell's ">>" opens it: where its links end, made there when it is
// missing. Read access is needed only to look at a regular file's tail; a pipe opened for reading as well would take
// the block even without a reader, and lose it when closed.
OSI_DESCRIPTOR open_results(const OSI_RESOLVED_NAME& resolved, bool& readable) {
    if (osi_store_action(OSI_STORE::RESULTS, resolved.kind) != OSI_FILE_ACTION::APPEND) {
        errno = resolved.kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
        return {};
    }
    const bool regular = resolved.kind == OSI_FILE_KIND::REGULAR || resolved.kind == OSI_FILE_KIND::MISSING;
    readable = regular;
    OSI_DESCRIPTOR file = osi_open_resolved_for_writing(resolved, /*append=*/true, RESULT_FILE_MODE, regular);
    if (!file && regular && errno == EACCES) {
        readable = false;
        file = osi_open_resolved_for_writing(resolved, /*append=*/true, RESULT_FILE_MODE);
    }
    return file;
}

// The results file, locked where it is a regular file: the lock is on the open file, which every name of it shares.
// A lock taken on a file that the name no longer leads to guards nothing, so the name is resolved again after it.
struct OPENED_RESULTS {
    OSI_LOCK_DESCRIPTOR file;  // a child forked during the flush keeps nothing of its lock
    bool readable = false;
    bool regular = false;
};

std::optional<OPENED_RESULTS> open_locked_results(const std::string& native) {
    const OSI_DEADLINE deadline = osi_deadline_after(FLUSH_LOCK_TIMEOUT);
    for (;;) {
        const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native);
        if (!resolved) {
            return std::nullopt;
        }
        OPENED_RESULTS opened;
        // Only a regular file takes a lock. Opening a stream flushes it, which may wait for its reader: that is done
        // outside the table of lock descriptors, which a fork waits for.
        const bool lockable = resolved->kind == OSI_FILE_KIND::REGULAR || resolved->kind == OSI_FILE_KIND::MISSING;
        OSI_DESCRIPTOR stream = lockable ? OSI_DESCRIPTOR() : open_results(*resolved, opened.readable);
        opened.file = OSI_LOCK_DESCRIPTOR(
            [&] { return lockable ? open_results(*resolved, opened.readable) : std::move(stream); });
        if (!opened.file) {
            return std::nullopt;
        }
        const auto status = osi_status_of(opened.file.get());
        if (!status) {
            return std::nullopt;
        }
        opened.regular = S_ISREG(status->st_mode) && resolved->kind != OSI_FILE_KIND::OWN_STREAM;
        if (!opened.regular) {
            return opened;
        }
        if (!osi_lock_open_file_until(opened.file.get(), deadline)) {
            return std::nullopt;
        }
        if (const auto again = osi_resolve_name(native);
            again && again->is_same_file(opened.file.get()) && again->kind == OSI_FILE_KIND::REGULAR) {
            return opened;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return std::nullopt;
        }
    }
}

// Appends the block in place, as a log does: under the lock, after a torn tail has been cut back to the whole blocks
// and a kept one completed, in one write that is synced, and cut back again when it fails. A pipe, a terminal, a
// device or the process's own standard output is only written to.
bool append_whole(const char* name, const std::string& block) {
    std::optional<OPENED_RESULTS> opened = open_locked_results(osi_native_path(name));
    if (!opened) {
        return false;
    }
    const OSI_LOCK_DESCRIPTOR& file = opened->file;
    if (!opened->regular) {
        return osi_write_all(file.get(), block);
    }
    // The size before the lock may be old by now.
    const auto locked = osi_status_of(file.get());
    if (!locked) {
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(locked->st_size);
    const std::optional<TAIL> tail = opened->readable ? tail_of(file.get(), size) : TAIL{size, {}};
    if (!tail || (tail->keep != size && !osi_set_size(file.get(), tail->keep))) {
        return false;
    }
    if (osi_write_all(file.get(), tail->completion + block) && osi_sync(file.get())) {
        return true;
    }
    const int error = errno;
    (void)osi_set_size(file.get(), tail->keep);
    errno = error;
    return false;
}

}  // namespace

void TST_TEMPLATE::read_template_file() {
    std::vystra_ifstream in(TEMPLATE_FILE);
    TST_SESSION* declared = nullptr;
    TST_SESSION* results = nullptr;
    bool first = true;
    for (std::string line; std::getline(in >> std::ws, line); first = false) {
        // The white space after a mark is skipped as it is at the start of any other line.
        if (first && drop_byte_order_mark(line)) {
            line.erase(0, line.find_first_not_of(" \t\v\f\r"));
        }
        if (is_session_line(line)) {
            declared = &m_template_sessions.emplace_back(TST_SESSION{session_name(line), {}});
            results = declared->name == MESSAGE_SECTION ? nullptr : &m_result_sessions.emplace_back(*declared);
        } else if (declared != nullptr) {
            declared->entries.push_back(tst_parse_key_value_line(line));
            if (results != nullptr) {
                results->entries.push_back(declared->entries.back());
            }
        }
    }
}

void TST_TEMPLATE::read_rout_file(const char* name) {
    std::vystra_ifstream file(name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A torn block at the end is what a killed flush left, and the next flush cuts it away.
    std::string whole = std::move(text).str();
    drop_byte_order_mark(whole);
    whole.resize(kept_of(whole));
    std::istringstream in(std::move(whole));
    std::string session;
    for (std::string line; std::getline(in, line);) {
        if (is_session_line(line)) {
            session = session_name(line);
        } else if (!session.empty() && !line.empty() && line != "\r") {
            const TST_ENTRY entry = tst_parse_key_value_line(line);
            set_tst_value(session, entry.key, entry.value);
        }
    }
}

bool TST_TEMPLATE::flush_tst_file() {
    const char* name = tst_get_rout_filename();
    if (!is_variable_modified()) {
        // Nothing to write, but the file is there afterwards.
        const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(osi_native_path(name));
        bool readable = false;
        return resolved && static_cast<bool>(open_results(*resolved, readable));
    }
    if (!append_whole(name, result_block(m_result_sessions))) {
        return false;
    }
    for (TST_SESSION& session : m_result_sessions) {
        for (TST_ENTRY& entry : session.entries) {
            entry.modified = false;
        }
    }
    return true;
}

bool TST_TEMPLATE::get_tst_value(const std::string& session, const std::string& key, std::string& value) const {
    if (const auto declared = std::ranges::find(m_template_sessions, session, &TST_SESSION::name);
        declared != m_template_sessions.end()) {
        if (const auto entry = std::ranges::find(declared->entries, key, &TST_ENTRY::key);
            entry != declared->entries.end()) {
            value = entry->value;
            return true;
        }
    }
    value.clear();
    return false;
}

void TST_TEMPLATE::set_tst_value(const std::string& session, const std::string& key, const std::string& value) {
    auto results = std::ranges::find(m_result_sessions, session, &TST_SESSION::name);
    if (results == m_result_sessions.end()) {
        results = m_result_sessions.insert(results, TST_SESSION{session, {}});
    }
    results->entries.push_back({key, value, true});
}

void TST_TEMPLATE::post_message(const std::string& key, const std::string& text) {
    if (std::string unused; !tst_is_message_ignored() && get_tst_value(MESSAGE_SECTION, key, unused)) {
        set_tst_value(MESSAGE_SECTION, key, text);
    }
}

bool TST_TEMPLATE::is_variable_modified() const {
    return std::ranges::any_of(m_result_sessions, [](const TST_SESSION& session) {
        return std::ranges::any_of(session.entries, &TST_ENTRY::modified);
    });
}
