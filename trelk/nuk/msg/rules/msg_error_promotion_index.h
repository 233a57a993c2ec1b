#pragma once

#include <unordered_set>

#include "trelk/nuk/msg/msg_export.h"

template <class T>
class BRENVOX_NO_DESTRUCTOR;

// The ids whose warnings every report posts as errors. Any thread may ask; add ids while no other thread posts.
class MSG_EXPORT MSG_ERROR_PROMOTION_INDEX {
public:
    MSG_ERROR_PROMOTION_INDEX(const MSG_ERROR_PROMOTION_INDEX&) = delete;
    MSG_ERROR_PROMOTION_INDEX& operator=(const MSG_ERROR_PROMOTION_INDEX&) = delete;

    // The process's one index, empty at first.
    static MSG_ERROR_PROMOTION_INDEX* get_index();

    bool is_promoted_to_error(unsigned id) const { return m_ids.contains(id); }
    void promote_warning_to_error(unsigned id) { m_ids.insert(id); }

private:
    friend class BRENVOX_NO_DESTRUCTOR<MSG_ERROR_PROMOTION_INDEX>;
    MSG_ERROR_PROMOTION_INDEX() = default;

    std::unordered_set<unsigned> m_ids;
};
