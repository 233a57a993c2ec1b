#include "trelk/nuk/thr/internal/thr_ip_markers.h"

#include <fmt/core.h>

#include <filesystem>

#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/thr/thr_host_name.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

// A dot, the longest host name, a dot and the longest process id.
constexpr size_t LONGEST_OWNER = 1 + 64 + 1 + 10;

}  // namespace

THR_IP_MARKERS::THR_IP_MARKERS(const std::string& full_path, std::string_view suffix)
    : m_file(thr_ip_split_path(full_path)),
      m_stem(thr_ip_lock_file_stem(m_file.name, LONGEST_OWNER + suffix.size())),
      m_suffix(suffix),
      m_own_path(thr_ip_join_path(m_file.directory,
                                  fmt::format("{}.{}.{}{}", m_stem, thr_get_dns_host_name(), thr_getpid(), suffix))) {}

BRENVOX_RESULT<bool, THR_ERRC> THR_IP_MARKERS::scan() const {
    bool any_held = false;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(osi_native_path(m_file.directory), error), end; entry != end;
         entry.increment(error)) {
        const std::string name = osi_text_from_native(entry->path().filename().native());
        if (is_marker(name) && thr_ip_lock_file_is_held(thr_ip_join_path(m_file.directory, name))) {
            any_held = true;
        }
    }
    if (error) {
        return thr_ip_os_error(m_own_path, error.value());
    }
    return any_held;
}

// A host name has no dot, so the markers of "a.db" are not mistaken for those of "a".
bool THR_IP_MARKERS::is_marker(std::string_view name) const {
    if (!name.ends_with(m_suffix)) {
        return false;
    }
    name.remove_suffix(m_suffix.size());
    if (!name.starts_with(m_stem + '.')) {
        return false;
    }
    const std::string_view host_and_id = name.substr(m_stem.size() + 1);
    const size_t dot = host_and_id.find('.');
    return dot != std::string_view::npos && dot + 1 < host_and_id.size() &&
           host_and_id.find_first_not_of("0123456789", dot + 1) == std::string_view::npos;
}
