#pragma once

// Walks the consecutive enumerators from FIRST to LAST. The end compares greater than every value.
//
//     for (auto key = RIZI_REGISTRY_KEY::SUB_KEY_BEGIN(); key != RIZI_REGISTRY_KEY::SUB_KEY_END(); ++key) use(*key);
template <typename ENUM, ENUM FIRST, ENUM LAST>
class GEN_ITERATOR {
public:
    static constexpr GEN_ITERATOR begin() { return {FIRST, false}; }
    static constexpr GEN_ITERATOR end() { return {LAST, true}; }

    constexpr ENUM operator*() const { return static_cast<ENUM>(m_value); }

    constexpr GEN_ITERATOR& operator++() { return *this = m_value == LAST ? end() : GEN_ITERATOR(m_value + 1, false); }

    constexpr bool operator==(const GEN_ITERATOR&) const = default;
    friend constexpr bool operator<(ENUM value, GEN_ITERATOR place) {
        return place.m_past_end || value < place.m_value;
    }
    friend constexpr bool operator>=(ENUM value, GEN_ITERATOR place) { return !(value < place); }

private:
    constexpr GEN_ITERATOR(int value, bool past_end) : m_value(value), m_past_end(past_end) {}

    int m_value;
    bool m_past_end;
};
