#pragma once

#include <sys/types.h>
#include <boost/iterator/iterator_facade.hpp>
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/fio/fio_directory_entry.h"
#include "trelk/nuk/fio/fio_export.h"

class FIO_DIRECTORY;
struct FIO_LISTED_ENTRY;

// The state of one open listing, used through the iterators. Copies share the listing; the last one closes it.
class FIO_EXPORT FIO_DIRECTORY_ITERATOR_IMPL {
public:
    explicit FIO_DIRECTORY_ITERATOR_IMPL(const char* directory) : m_directory(directory) {}

private:
    friend class FIO_DIRECTORY_ITERATOR;
    friend class FIO_RECURSIVE_DIRECTORY_ITERATOR;

    bool open();
    bool open_below(const FIO_DIRECTORY_ITERATOR_IMPL& above);
    bool advance();
    void set_aside();
    bool come_back(const FIO_DIRECTORY_ITERATOR_IMPL& below);
    bool note_identity();
    void process_find_data(const FIO_LISTED_ENTRY& listed);
    void set_filename(const char* name, bool is_directory);

    std::string m_directory;
    FIO_DIRECTORY_ENTRY m_entry;
    std::string m_native_name;   // of the entry, as the directory holds it
    bool m_may_descend = false;  // the entry is a directory itself, not a link to one
    std::shared_ptr<FIO_DIRECTORY> m_find_handle;
    // A level far above the deepest one of a walk keeps the rest of its entries and closes its listing.
    std::shared_ptr<std::vector<FIO_LISTED_ENTRY>> m_left;
    size_t m_next_left = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Lists one directory in the order of the file system, without "." and "..":
//
//     for (FIO_DIRECTORY_ITERATOR entry("work"), end; entry != end; ++entry) { ... entry->get_filename() ... }
//
// A text that names no directory gives the end iterator. So does any failure, which sets errno; the ordinary end sets
// ENOENT. Single pass: copies share one position and belong to one thread.
class FIO_EXPORT FIO_DIRECTORY_ITERATOR
    : public boost::iterator_facade<FIO_DIRECTORY_ITERATOR, FIO_DIRECTORY_ENTRY, boost::single_pass_traversal_tag,
                                    FIO_DIRECTORY_ENTRY&, int64_t> {
public:
    FIO_DIRECTORY_ITERATOR() = default;
    explicit FIO_DIRECTORY_ITERATOR(const char* directory);
    FIO_DIRECTORY_ITERATOR(const FIO_DIRECTORY_ITERATOR&) = default;
    FIO_DIRECTORY_ITERATOR& operator=(const FIO_DIRECTORY_ITERATOR&) = default;
    virtual ~FIO_DIRECTORY_ITERATOR() = default;

protected:
    virtual void increment();

    std::shared_ptr<FIO_DIRECTORY_ITERATOR_IMPL> m_impl;  // null at the end

private:
    friend class boost::iterator_core_access;

    FIO_DIRECTORY_ENTRY& dereference() const { return m_impl->m_entry; }
    bool equal(const FIO_DIRECTORY_ITERATOR& other) const { return m_impl == other.m_impl; }
};

// Walks a tree depth first, each directory before its contents. A link to a directory is delivered but not entered,
// and a directory that cannot be read counts as empty. Any depth: each directory is opened from the one above it, not
// by its whole path, and only the deepest few stay open. A directory that was moved away while the walk was below it
// ends the walk (errno ESTALE) rather than lead it elsewhere.
class FIO_EXPORT FIO_RECURSIVE_DIRECTORY_ITERATOR : public FIO_DIRECTORY_ITERATOR {
public:
    FIO_RECURSIVE_DIRECTORY_ITERATOR() = default;
    explicit FIO_RECURSIVE_DIRECTORY_ITERATOR(const char* directory);

private:
    using LEVELS = std::vector<std::shared_ptr<FIO_DIRECTORY_ITERATOR_IMPL>>;

    void increment() override;
    FIO_DIRECTORY_ITERATOR_IMPL& deepest() const;
    bool descend();

    std::shared_ptr<LEVELS> m_below;  // the levels under the first, deepest last; shared by copies
};
