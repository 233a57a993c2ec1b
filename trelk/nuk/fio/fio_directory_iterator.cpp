#include "trelk/nuk/fio/fio_directory_iterator.h"

#include <cerrno>

#include "trelk/nuk/fio/internal/fio_directory.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/osi/osi_native_path.h"

bool FIO_DIRECTORY_ITERATOR_IMPL::open() {
    const int earlier_error = errno;
    auto directory = FIO_DIRECTORY::open(osi_native_path(m_directory));
    if (!directory) {
        if (errno == ENOENT || errno == ENOTDIR) {
            errno = earlier_error;  // no directory, so no failure
        }
        return false;
    }
    m_find_handle = std::make_shared<FIO_DIRECTORY>(std::move(*directory));
    return true;
}

bool FIO_DIRECTORY_ITERATOR_IMPL::note_identity() {
    const auto status = m_find_handle->status(".", FIO_LINKS::KEEP);
    if (!status) {
        return false;
    }
    m_device = status->st_dev;
    m_inode = status->st_ino;
    return true;
}

// Opened from the directory above, so that no path text has to reach it.
bool FIO_DIRECTORY_ITERATOR_IMPL::open_below(const FIO_DIRECTORY_ITERATOR_IMPL& above) {
    auto directory = above.m_find_handle->open_child(above.m_native_name);
    if (!directory) {
        return false;
    }
    m_find_handle = std::make_shared<FIO_DIRECTORY>(std::move(*directory));
    return note_identity();
}

bool FIO_DIRECTORY_ITERATOR_IMPL::advance() {
    FIO_LISTED_ENTRY listed;
    if (m_left) {
        if (m_next_left == m_left->size()) {
            errno = ENOENT;
            return false;
        }
        listed = (*m_left)[m_next_left++];
    } else if (!m_find_handle->read(listed)) {
        return false;
    }
    process_find_data(listed);
    return true;
}

// A read error on the way counts as the end of the listing, as it would have later.
void FIO_DIRECTORY_ITERATOR_IMPL::set_aside() {
    if (!m_left) {
        m_left = std::make_shared<std::vector<FIO_LISTED_ENTRY>>();
        for (FIO_LISTED_ENTRY entry; m_find_handle->read(entry);) {
            m_left->push_back(std::move(entry));
        }
    }
    m_find_handle.reset();
}

// Through the ".." of the level below, if that still leads to this directory.
bool FIO_DIRECTORY_ITERATOR_IMPL::come_back(const FIO_DIRECTORY_ITERATOR_IMPL& below) {
    auto directory = below.m_find_handle->open_child("..");
    const auto status = directory ? directory->status(".", FIO_LINKS::KEEP) : std::nullopt;
    if (!status || status->st_dev != m_device || status->st_ino != m_inode) {
        errno = ESTALE;
        return false;
    }
    m_find_handle = std::make_shared<FIO_DIRECTORY>(std::move(*directory));
    return true;
}

void FIO_DIRECTORY_ITERATOR_IMPL::process_find_data(const FIO_LISTED_ENTRY& listed) {
    m_may_descend = listed.kind == FIO_ENTRY_KIND::DIRECTORY;
    m_native_name = listed.name;
    const auto behind_link =
        listed.kind == FIO_ENTRY_KIND::LINK ? m_find_handle->status(listed.name, FIO_LINKS::FOLLOW) : std::nullopt;
    set_filename(osi_text_from_native(listed.name).c_str(),
                 m_may_descend || (behind_link && S_ISDIR(behind_link->st_mode)));
}

void FIO_DIRECTORY_ITERATOR_IMPL::set_filename(const char* name, bool is_directory) {
    m_entry.set_filename(fio_join_name(m_directory, name).c_str(), is_directory);
}

FIO_DIRECTORY_ITERATOR::FIO_DIRECTORY_ITERATOR(const char* directory)
    : m_impl(std::make_shared<FIO_DIRECTORY_ITERATOR_IMPL>(directory ? directory : "")) {
    if (!m_impl->open() || !m_impl->advance()) {
        m_impl.reset();
    }
}

void FIO_DIRECTORY_ITERATOR::increment() {
    if (m_impl && !m_impl->advance()) {
        m_impl.reset();
    }
}

namespace {

// The deepest levels of a recursive walk that keep their listings open.
constexpr size_t OPEN_LEVELS = 8;

}  // namespace

FIO_RECURSIVE_DIRECTORY_ITERATOR::FIO_RECURSIVE_DIRECTORY_ITERATOR(const char* directory)
    : FIO_DIRECTORY_ITERATOR(directory), m_below(std::make_shared<LEVELS>()) {
    if (m_impl && !m_impl->note_identity()) {
        m_impl.reset();
    }
}

FIO_DIRECTORY_ITERATOR_IMPL& FIO_RECURSIVE_DIRECTORY_ITERATOR::deepest() const {
    return m_below->empty() ? *m_impl : *m_below->back();
}

// Enters the directory of the present entry and takes its first entry, unless it is empty or cannot be read.
bool FIO_RECURSIVE_DIRECTORY_ITERATOR::descend() {
    FIO_DIRECTORY_ITERATOR_IMPL& above = deepest();
    auto level = std::make_shared<FIO_DIRECTORY_ITERATOR_IMPL>(above.m_entry.get_filename());
    const int earlier_error = errno;
    if (!level->open_below(above) || !level->advance()) {
        errno = earlier_error;
        return false;
    }
    m_below->push_back(std::move(level));
    if (m_below->size() >= OPEN_LEVELS) {
        const size_t far_above = m_below->size() - OPEN_LEVELS;
        (far_above == 0 ? *m_impl : *(*m_below)[far_above - 1]).set_aside();
    }
    return true;
}

void FIO_RECURSIVE_DIRECTORY_ITERATOR::increment() {
    if (!m_impl) {
        return;
    }
    if (!deepest().m_may_descend || !descend()) {
        while (!deepest().advance()) {
            if (m_below->empty()) {
                m_impl.reset();
                return;
            }
            const std::shared_ptr<FIO_DIRECTORY_ITERATOR_IMPL> left = m_below->back();
            m_below->pop_back();
            if (!deepest().m_find_handle && !deepest().come_back(*left)) {
                m_impl.reset();
                return;
            }
        }
    }
    if (!m_below->empty()) {
        m_impl->m_entry = m_below->back()->m_entry;  // the first level's entry is the one delivered
    }
}
