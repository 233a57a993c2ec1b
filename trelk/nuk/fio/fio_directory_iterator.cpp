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

bool FIO_DIRECTORY_ITERATOR_IMPL::advance() {
    FIO_LISTED_ENTRY listed;
    if (!m_find_handle->read(listed)) {
        return false;
    }
    process_find_data(listed);
    return true;
}

void FIO_DIRECTORY_ITERATOR_IMPL::process_find_data(const FIO_LISTED_ENTRY& listed) {
    m_may_descend = listed.kind == FIO_ENTRY_KIND::DIRECTORY;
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

void FIO_RECURSIVE_DIRECTORY_ITERATOR::increment() {
    if (!m_impl) {
        return;
    }
    if (m_subdir_iter) {
        m_subdir_iter->increment();
    } else if (m_impl->m_may_descend) {
        m_subdir_iter = std::make_shared<FIO_RECURSIVE_DIRECTORY_ITERATOR>(m_impl->m_entry.get_filename());
    }
    if (m_subdir_iter && m_subdir_iter->m_impl) {
        update_entry_from_subdir_iter();
        return;
    }
    m_subdir_iter.reset();
    FIO_DIRECTORY_ITERATOR::increment();
}

void FIO_RECURSIVE_DIRECTORY_ITERATOR::update_entry_from_subdir_iter() {
    m_impl->m_entry = m_subdir_iter->m_impl->m_entry;
}
