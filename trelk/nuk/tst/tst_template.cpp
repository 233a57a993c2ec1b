#include "trelk/nuk/tst/tst_template.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string_view>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"
#include "trelk/nuk/tst/internal/tst_flags.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

constexpr char TEMPLATE_FILE[] = "./reg.rin";
constexpr char MESSAGE_SECTION[] = "Message Section";
constexpr int RESULT_FILE_MODE = 0666;
constexpr std::chrono::seconds FLUSH_LOCK_TIMEOUT{10};
constexpr size_t COPY_CHUNK = 64 * 1024;

std::string without(std::string text, std::string_view characters) {
    std::erase_if(text, [characters](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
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

// Puts what the file holds now at the start of its successor. Only a regular file is read: a device would never end.
bool copy_old_results(const char* name, FIO_FILE_REPLACEMENT& successor) {
    struct stat status {};
    if (osi_status(name, &status) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISREG(status.st_mode)) {
        return true;
    }
    const OSI_DESCRIPTOR old(osi_open(name, OSI_O_RDONLY, 0));
    if (!old) {
        return false;
    }
    std::array<std::byte, COPY_CHUNK> buffer;
    for (uint64_t position = 0;;) {
        const std::optional<size_t> count = osi_read_at(old.get(), position, buffer);
        if (!count || (*count > 0 && !successor.write({reinterpret_cast<const char*>(buffer.data()), *count}))) {
            return false;
        }
        if (*count < buffer.size()) {
            return true;
        }
        position += *count;
    }
}

// An append could leave half a block behind, after a kill or on a full disk; a replacement leaves the old file or the
// new one.
bool append_whole(const char* name, const std::string& block) {
    THR_IP_MUTEX_OBJ flushers(name);
    if (!flushers.try_lock_for(FLUSH_LOCK_TIMEOUT)) {
        return false;
    }
    FIO_FILE_REPLACEMENT successor(name);
    const bool written = copy_old_results(name, successor) && successor.write(block) && successor.commit();
    flushers.unlock();
    return written;
}

}  // namespace

void TST_TEMPLATE::read_template_file() {
    std::vystra_ifstream in(TEMPLATE_FILE);
    TST_SESSION* declared = nullptr;
    TST_SESSION* results = nullptr;
    for (std::string line; std::getline(in >> std::ws, line);) {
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
    std::vystra_ifstream in(name);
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
        return static_cast<bool>(
            OSI_DESCRIPTOR(osi_open(name, OSI_O_WRONLY | OSI_O_APPEND | OSI_O_CREAT, RESULT_FILE_MODE)));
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
