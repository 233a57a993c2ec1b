#pragma once

#include "trelk/nuk/ktl/ktl_hash_lite_table.h"
#include "trelk/nuk/ktl/ktl_ops.h"

template <class T>
struct KTL_HASH_SET_LITE_LAYOUT {
    using KEY = T;
    using ELEMENT = T;
    static constexpr const char* STALE_ITERATOR = "(m_set != 0) && (m_bucket_cnt == m_set->bucket_count())";
    static const KEY& key_of(const ELEMENT& element) { return element; }
};

// A hash set that recycles its nodes. Its other operations are those of KTL_HASH_LITE_TABLE.
template <class T, class OPS = KTL_OPS<T>>
class KTL_HASH_SET_LITE : public KTL_HASH_LITE_TABLE<KTL_HASH_SET_LITE_LAYOUT<T>, OPS> {
public:
    // Stores a copy; false when the set already holds an equal element.
    bool insert(const T& element) { return this->find_or_emplace(element, element).second; }
};

template <class T, class OPS = KTL_OPS<T>>
using KTL_HASH_SET_LITE_CONST_ITERATOR = typename KTL_HASH_SET_LITE<T, OPS>::const_iterator;
