#include "trelk/nuk/fio/fio_directory_entry.h"

#include <algorithm>

FIO_PATH FIO_DIRECTORY_ENTRY::derive_path() const {
    std::string text = m_filename;
    std::ranges::replace(text, '\\', '/');
    return text;
}

void FIO_DIRECTORY_ENTRY::set_filename(const char* text, bool is_directory) {
    m_filename = text;
    m_is_dir = is_directory;
}

void FIO_DIRECTORY_ENTRY::reset() {
    set_filename("", false);
}
