// The wildcard listings of FIO_FILE_SYSTEM, which callers hold by handle.

#include <cerrno>
#include <map>
#include <mutex>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/fio/internal/fio_wildcard.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

// The open listings. Handles are never reused, so a stale one is refused and cannot reach another caller's listing.
class LISTINGS {
public:
    static LISTINGS& instance() {
        static BRENVOX_NO_DESTRUCTOR<LISTINGS>
            listings;  // never destroyed: a static finder may close its listing at exit
        return *listings;
    }

    FIO_FIND_HANDLE open(FIO_MATCHES matches) {
        const std::lock_guard lock(m_mutex);
        m_open.emplace(++m_last_handle, LISTING{std::move(matches)});
        return m_last_handle;
    }

    // The native path of the next entry.
    std::optional<std::string> next(FIO_FIND_HANDLE handle) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_open.find(handle);
        if (found == m_open.end()) {
            errno = EBADF;
            return std::nullopt;
        }
        auto& [matches, delivered] = found->second;
        if (delivered == matches.entries.size()) {
            errno = ENOENT;
            return std::nullopt;
        }
        return matches.native_path(matches.entries[delivered++]);
    }

    bool close(FIO_FIND_HANDLE handle) {
        const std::lock_guard lock(m_mutex);
        return m_open.erase(handle) != 0;
    }

private:
    struct LISTING {
        FIO_MATCHES matches;
        size_t delivered = 0;
    };

    std::mutex m_mutex;
    std::map<FIO_FIND_HANDLE, LISTING> m_open;
    FIO_FIND_HANDLE m_last_handle = 0;
};

}  // namespace

FIO_FIND_HANDLE FIO_FILE_SYSTEM::findfirst(const char* pattern, FIO_FIND_DATA* record) {
    FIO_MATCHES matches = fio_list_matches(fio_text_or_empty(pattern), FIO_CASE::IGNORED);
    if (matches.entries.empty()) {
        return FIO_INVALID_FIND_HANDLE;
    }
    const FIO_FIND_HANDLE handle = LISTINGS::instance().open(std::move(matches));
    findnext(handle, record);
    return handle;
}

int FIO_FILE_SYSTEM::findnext(FIO_FIND_HANDLE handle, FIO_FIND_DATA* record) {
    const auto native = LISTINGS::instance().next(handle);
    if (!native) {
        return -1;
    }
    fio_native_describe(*native, *record);
    // The longest name fits even when every byte of it is a backslash, which takes three.
    const std::string name = osi_text_from_native(native->substr(native->rfind('/') + 1));
    record->name[name.copy(record->name, sizeof record->name - 1)] = '\0';
    return 0;
}

int FIO_FILE_SYSTEM::findclose(FIO_FIND_HANDLE handle) {
    return LISTINGS::instance().close(handle) ? 0 : -1;
}
