#pragma once

#include <boost/iterator/iterator_facade.hpp>
#include <cstdint>
#include <memory>
#include <string>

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
    bool advance();
    void process_find_data(const FIO_LISTED_ENTRY& listed);
    void set_filename(const char* name, bool is_directory);

    std::string m_directory;
    FIO_DIRECTORY_ENTRY m_entry;
    bool m_may_descend = false;  // the entry is a directory itself, not a link to one
    std::shared_ptr<FIO_DIRECTORY> m_find_handle;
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
// and a directory that cannot be read counts as empty.
class FIO_EXPORT FIO_RECURSIVE_DIRECTORY_ITERATOR : public FIO_DIRECTORY_ITERATOR {
public:
    FIO_RECURSIVE_DIRECTORY_ITERATOR() = default;
    explicit FIO_RECURSIVE_DIRECTORY_ITERATOR(const char* directory) : FIO_DIRECTORY_ITERATOR(directory) {}

private:
    void increment() override;
    void update_entry_from_subdir_iter();

    std::shared_ptr<FIO_RECURSIVE_DIRECTORY_ITERATOR> m_subdir_iter;  // null while the walk is at this level
};
