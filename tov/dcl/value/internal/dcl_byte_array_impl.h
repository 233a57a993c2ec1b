#pragma once

#include <boost/core/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <cstdint>
#include <utility>
#include <vector>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/value/dcl_byte_array.h"

// The storage of a byte array. Its member's name is part of the XML form.
class DCL_BYTE_ARRAY::IMPL {
public:
    IMPL() = default;
    explicit IMPL(std::vector<uint8_t> bytes) : m_vector(std::move(bytes)) {}

    const std::vector<uint8_t>& bytes() const { return m_vector; }

    uint8_t at(uint64_t index) const {
        DCL_CHECK(index < m_vector.size());
        return m_vector[index];
    }

    // Defined beside the archives. Loading reads the bytes in bounded steps, so that a count that the data does not
    // hold ends in the archive's exception rather than in memory set aside for it.
    template <class ARCHIVE>
    void save(ARCHIVE& archive, unsigned int version) const;
    template <class ARCHIVE>
    void load(ARCHIVE& archive, unsigned int version);

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int version) {
        boost::serialization::split_member(archive, *this, version);
    }

private:
    std::vector<uint8_t> m_vector;
};

// Whether some writing archive may know arrays by their addresses; only then must a dying array tell them.
bool dcl_byte_arrays_are_watched();
// Tells every writing archive that the array at that address is gone.
void dcl_byte_array_forget(const DCL_BYTE_ARRAY* array);
