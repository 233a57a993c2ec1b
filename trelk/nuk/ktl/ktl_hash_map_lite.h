#pragma once

#include <utility>

#include "trelk/nuk/ktl/ktl_hash_lite_table.h"
#include "trelk/nuk/ktl/ktl_ops.h"

template <class K, class V>
struct KTL_HASH_LITE_LAYOUT {
    using KEY = K;
    using ELEMENT = std::pair<const K, V>;
    static constexpr const char* STALE_ITERATOR = "(m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count())";
    static const KEY& key_of(const ELEMENT& element) { return element.first; }
};

// A hash map that recycles its nodes; iterating gives (key, value) pairs. Its other operations are those of
// KTL_HASH_LITE_TABLE.
template <class K, class V, class OPS = KTL_OPS<K>>
class KTL_HASH_LITE : public KTL_HASH_LITE_TABLE<KTL_HASH_LITE_LAYOUT<K, V>, OPS> {
    using TABLE = KTL_HASH_LITE_TABLE<KTL_HASH_LITE_LAYOUT<K, V>, OPS>;

public:
    using iterator = KTL_HASH_LITE_TABLE_ITERATOR<TABLE, typename TABLE::ELEMENT>;

    // A missing key gets a value-initialised value first.
    V& operator[](const K& key) { return this->find_or_emplace(key, key, V()).first->second; }

    // The value of the key, or null.
    V* find(const K& key) { return value_of(this->find_element(key)); }
    const V* find(const K& key) const { return value_of(this->find_element(key)); }

    using TABLE::begin;
    using TABLE::end;
    iterator begin() { return iterator(*this); }
    iterator end() { return {}; }

private:
    static V* value_of(typename TABLE::ELEMENT* element) { return element ? &element->second : nullptr; }
};

template <class K, class V, class OPS = KTL_OPS<K>>
using KTL_HASH_LITE_ITERATOR = typename KTL_HASH_LITE<K, V, OPS>::iterator;
