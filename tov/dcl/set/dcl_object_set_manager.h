#pragma once

#include <boost/range/adaptor/transformed.hpp>
#include <boost/range/any_range.hpp>
#include <cstddef>
#include <string>

#include "tov/dcl/set/dcl_object_set.h"
#include "trelk/nuk/ktl/ktl_hash_map_lite.h"

// The sets of one manager, in no particular order. Create and destroy none of them while walking it.
template <class SET>
using DCL_SET_RANGE = boost::any_range<SET, boost::forward_traversal_tag, SET&, std::ptrdiff_t>;

// Owns a family of sets with distinct names. While it lives it is registered under a name of its own, through which
// DCL_OBJECT_SET::find() gets from a set's identifier to the set. A manager and its sets are used by one thread at a
// time; the registry, which the managers of every kind share, may be used by any thread.
class DCL_EXPORT DCL_OBJECT_SET_MANAGER {
public:
    DCL_OBJECT_SET_MANAGER(const DCL_OBJECT_SET_MANAGER&) = delete;
    DCL_OBJECT_SET_MANAGER& operator=(const DCL_OBJECT_SET_MANAGER&) = delete;

    // Null when there is none of that name.
    static DCL_OBJECT_SET_MANAGER* find_manager(const std::string& name);
    DCL_OBJECT_SET* find_object_set(const std::string& name) const;

    const std::string& get_name() const { return m_name; }
    bool is_empty() const { return m_sets.empty(); }
    std::size_t size() const { return m_sets.size(); }
    DCL_SET_RANGE<DCL_OBJECT_SET> object_set_iter();

    // The next four functions carry all sets of the manager "color" or "highlight" as one JSON document. Any other
    // name saves "null" and restores nothing. A restore that fails keeps the sets it has made so far.

    // With `append` the file must exist, and the sets are added to those it holds. A failure leaves the file as it was.
    static DCL_RESULT<void> save_sets(const std::string& manager_name, const std::string& file_path, bool append);
    // Existing sets stay; a restored set whose name is taken gets a generated one.
    static DCL_RESULT<void> restore_sets(const std::string& manager_name, const std::string& file_path);
    // Throws the JSON library's exception when a name is not UTF-8.
    static DCL_RESULT<void> save_sets_to_string(const std::string& manager_name, std::string& text);
    // `clear_first` destroys the existing sets, but only once the text has proved to be JSON.
    static DCL_RESULT<void> restore_sets_from_string(const std::string& manager_name, const std::string& text,
                                                     bool clear_first);

protected:
    // Returns a new set of that name, never null.
    using FACTORY = DCL_OBJECT_SET* (*)(const std::string& name);

    // The name must not be empty. When it is taken, the manager gets the first free one of "<name>-1", "<name>-2", ...
    explicit DCL_OBJECT_SET_MANAGER(const std::string& name);
    virtual ~DCL_OBJECT_SET_MANAGER();

    static DCL_OBJECT_SET* default_factory(const std::string& name);

    // Null when the name is taken.
    DCL_OBJECT_SET* create_object_set(const std::string& name, FACTORY factory);
    // Names the set "<prefix>_1", "<prefix>_2", ..., skipping names that are taken. When the latest is removed, the
    // numbering goes on after the highest that is left.
    DCL_OBJECT_SET* create_object_set_with_prefix(const std::string& prefix, FACTORY factory);
    DCL_OBJECT_SET* find_or_create_object_set(const std::string& name, FACTORY factory);

    // Takes the set over, unless its name is taken.
    bool insert_object_set(DCL_OBJECT_SET* object_set);
    // Hands the set over to the caller; false when it is not one of this manager's.
    bool remove_object_set(DCL_OBJECT_SET* object_set);
    // Deletes every set and forgets the numbering. The sets' destructors must leave this manager alone.
    void reset();

    // Every set must be a SET.
    template <class SET>
    DCL_SET_RANGE<SET> iter_object_set() {
        return m_sets | boost::adaptors::transformed(SET_OF_ENTRY<SET>());
    }

private:
    friend class DCL_OBJECT_SET;

    template <class SET>
    struct SET_OF_ENTRY {
        SET& operator()(const std::pair<const std::string, DCL_OBJECT_SET*>& entry) const {
            return static_cast<SET&>(*entry.second);
        }
    };

    void roll_back_counter(const std::string& removed_name);

    static KTL_HASH_LITE<std::string, DCL_OBJECT_SET_MANAGER*> m_name_mgr_map;

    std::string m_name;
    KTL_HASH_LITE<std::string, DCL_OBJECT_SET*> m_sets;      // owned
    KTL_HASH_LITE<std::string, unsigned> m_prefix_counters;  // the last number handed out, never 0
};
