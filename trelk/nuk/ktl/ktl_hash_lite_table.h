// The chained hash table behind KTL_HASH_SET_LITE and KTL_HASH_LITE. Use one of those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/ktl/ktl_hash_lite.h"
#include "trelk/nuk/ktl/ktl_node_pool.h"

// What clear() does with the buckets and nodes.
enum class KTL_HASH_STORAGE { KEEP, RELEASE };

// Walks a table in bucket order; a default-constructed one is the end. To advance it after the table has grown is an
// internal error. Erasing an element invalidates only the iterators that stand on it.
template <class TABLE, class VALUE>
class KTL_HASH_LITE_TABLE_ITERATOR {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<VALUE>;
    using difference_type = std::ptrdiff_t;
    using pointer = VALUE*;
    using reference = VALUE&;

    KTL_HASH_LITE_TABLE_ITERATOR() = default;
    explicit KTL_HASH_LITE_TABLE_ITERATOR(const TABLE& table) : m_table(&table), m_bucket_count(table.bucket_count()) {
        enter_bucket(0);
    }

    reference operator*() const { return m_node->element; }
    pointer operator->() const { return &m_node->element; }
    bool operator==(const KTL_HASH_LITE_TABLE_ITERATOR& other) const { return m_node == other.m_node; }

    KTL_HASH_LITE_TABLE_ITERATOR& operator++() {
        ERR_CHECK_TAGGED_TEXT("KTL", m_table && m_bucket_count == m_table->bucket_count(), TABLE::STALE_ITERATOR);
        m_node = m_node->next;
        if (!m_node) {
            enter_bucket(m_bucket + 1);
        }
        return *this;
    }

    KTL_HASH_LITE_TABLE_ITERATOR operator++(int) {
        auto before = *this;
        ++*this;
        return before;
    }

private:
    void enter_bucket(uint32_t first) {
        for (m_bucket = first; m_bucket < m_bucket_count; ++m_bucket) {
            if ((m_node = m_table->m_buckets[m_bucket])) {
                return;
            }
        }
        *this = {};
    }

    const TABLE* m_table = nullptr;
    typename TABLE::NODE* m_node = nullptr;
    uint32_t m_bucket = 0;
    uint32_t m_bucket_count = 0;
};

// LAYOUT names the KEY and the ELEMENT, finds the one in the other, and words the report of a stale iterator.
// The table grows by half whenever it is more than four fifths full; elements never move. Not thread-safe.
template <class LAYOUT, class OPS>
class KTL_HASH_LITE_TABLE {
public:
    using KEY = typename LAYOUT::KEY;
    using ELEMENT = typename LAYOUT::ELEMENT;
    using const_iterator = KTL_HASH_LITE_TABLE_ITERATOR<KTL_HASH_LITE_TABLE, const ELEMENT>;

    KTL_HASH_LITE_TABLE(const KTL_HASH_LITE_TABLE&) = delete;
    KTL_HASH_LITE_TABLE& operator=(const KTL_HASH_LITE_TABLE&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint32_t bucket_count() const { return static_cast<uint32_t>(m_buckets.size()); }
    bool contains(const KEY& key) const { return find_element(key) != nullptr; }

    const_iterator begin() const { return empty() ? end() : const_iterator(*this); }
    const_iterator end() const { return {}; }

    // False when the key is absent.
    bool erase(const KEY& key) {
        const uint32_t hash = OPS::hash(key);
        for (NODE** link = &m_buckets[hash % bucket_count()]; *link; link = &(*link)->next) {
            if ((*link)->matches(key, hash)) {
                m_pool.destroy(std::exchange(*link, (*link)->next));
                --m_size;
                return true;
            }
        }
        return false;
    }

    // With KEEP, refilling the table to its former size allocates nothing. RELEASE makes it as new.
    void clear(KTL_HASH_STORAGE storage) {
        destroy_elements();
        if (storage == KTL_HASH_STORAGE::RELEASE) {
            m_buckets = initial_buckets();
            m_pool.release();
        }
    }

protected:
    KTL_HASH_LITE_TABLE() = default;
    ~KTL_HASH_LITE_TABLE() { destroy_elements(); }

    ELEMENT* find_element(const KEY& key) const { return find_element(key, OPS::hash(key)); }

    // The element of the key, made from the arguments if there was none; and whether it is new.
    template <class... ARGUMENTS>
    std::pair<ELEMENT*, bool> find_or_emplace(const KEY& key, ARGUMENTS&&... arguments) {
        const uint32_t hash = OPS::hash(key);
        if (ELEMENT* element = find_element(key, hash)) {
            return {element, false};
        }
        NODE* node = m_pool.create(hash, std::forward<ARGUMENTS>(arguments)...);
        link_node(node);
        if (++m_size > max_load()) {
            grow();
        }
        return {&node->element, true};
    }

private:
    template <class, class>
    friend class KTL_HASH_LITE_TABLE_ITERATOR;

    struct NODE {
        template <class... ARGUMENTS>
        explicit NODE(uint32_t key_hash, ARGUMENTS&&... arguments)
            : hash(key_hash), element(std::forward<ARGUMENTS>(arguments)...) {}

        bool matches(const KEY& key, uint32_t key_hash) const {
            return hash == key_hash && OPS::equal(LAYOUT::key_of(element), key);
        }

        NODE* next = nullptr;
        uint32_t hash;
        ELEMENT element;
    };
    using BUCKETS = std::vector<NODE*>;

    static constexpr const char* STALE_ITERATOR = LAYOUT::STALE_ITERATOR;
    static constexpr unsigned INITIAL_CAPACITY = 60;

    static BUCKETS initial_buckets() { return BUCKETS(ktl_hash_lite_get_next_prime(INITIAL_CAPACITY)); }
    std::size_t max_load() const { return m_buckets.size() * 4 / 5; }

    ELEMENT* find_element(const KEY& key, uint32_t hash) const {
        for (NODE* node = m_buckets[hash % bucket_count()]; node; node = node->next) {
            if (node->matches(key, hash)) {
                return &node->element;
            }
        }
        return nullptr;
    }

    void link_node(NODE* node) { node->next = std::exchange(m_buckets[node->hash % bucket_count()], node); }

    void grow() {
        BUCKETS larger(ktl_hash_lite_50_percent_increase_size(bucket_count()));
        for (NODE* chain : std::exchange(m_buckets, std::move(larger))) {
            while (chain) {
                link_node(std::exchange(chain, chain->next));
            }
        }
    }

    void destroy_elements() {
        for (auto chain = m_buckets.begin(); m_size > 0; ++chain) {
            for (; *chain; --m_size) {
                m_pool.destroy(std::exchange(*chain, (*chain)->next));
            }
        }
    }

    KTL_NODE_POOL<NODE> m_pool;
    BUCKETS m_buckets = initial_buckets();
    std::size_t m_size = 0;
};
