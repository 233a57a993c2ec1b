#pragma once

#include <boost/archive/detail/oserializer.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tov/dcl/dcl_export.h"

// An owned run of bytes, which can also carry a list of texts. Copies are deep.
//
// An array without storage differs from one whose storage holds no bytes, but only to equality, printing and
// serialisation. Several threads may read one array at once.
//
// It can be written to and read from the text, binary and XML archives of Boost.Serialization. Every write of an
// array into an archive writes it whole, as it is at that moment: an array written before, changed since, moved, or a
// temporary in the place of an earlier one reads back as it was written; the archive keeps a few bytes for each such
// write until it is closed, none of the array's. Pointers to arrays are tracked by address as the library tracks any
// object, so shared pointers to one array read back as shared pointers to one array, and what a pointer points to must
// stay alive until its archive is closed. A pointer to an array written before by value reads back as the address of
// the array read there, so a shared or unique pointer must not follow a by-value write of its own array: the reader
// would give it an array that it does not own. That holds only while the array lives: a pointer to a new array at the
// address of one written and freed since reads back as an array of its own. Each array that dies while an archive is
// open tells the archives, under one lock. Reading checks what the archive says before it is used: a stored size
// that the archive does not hold, a class id other than that of the archive's first storage, a tracking flag or class
// version that the writer never stores, or a storage named a second time ends in the library's archive exception, and
// memory for the bytes is set aside only as far as the archive holds them (in steps of 1 MiB).
class DCL_EXPORT DCL_BYTE_ARRAY {
public:
    // No storage, as in an array that was moved from.
    DCL_BYTE_ARRAY();

    // No storage when the pointer is null.
    DCL_BYTE_ARRAY(const uint8_t* bytes, uint64_t count);
    explicit DCL_BYTE_ARRAY(const std::vector<uint8_t>& bytes);
    DCL_BYTE_ARRAY(std::initializer_list<uint8_t> bytes);

    // Packs each text, up to its first zero byte, with a zero byte after it. No storage for an empty list.
    explicit DCL_BYTE_ARRAY(const std::vector<std::string>& texts);

    DCL_BYTE_ARRAY(const DCL_BYTE_ARRAY& other);
    DCL_BYTE_ARRAY(DCL_BYTE_ARRAY&& other) noexcept;
    DCL_BYTE_ARRAY& operator=(const DCL_BYTE_ARRAY& other);
    DCL_BYTE_ARRAY& operator=(DCL_BYTE_ARRAY&& other) noexcept;
    ~DCL_BYTE_ARRAY();

    uint64_t size() const;
    bool empty() const { return size() == 0; }

    // Null when the array is empty.
    const uint8_t* data() const;

    // An index beyond the bytes is an internal error.
    uint8_t operator[](uint64_t index) const;

    // The packed texts. The last one need not end in a zero byte.
    std::vector<std::string> get_strings() const;

    bool operator==(const DCL_BYTE_ARRAY& other) const;

    // Writes "2 bytes [a, b]", each byte as a raw character, or nothing for an array without storage.
    friend DCL_EXPORT std::ostream& operator<<(std::ostream& stream, const DCL_BYTE_ARRAY& array);

private:
    friend class boost::serialization::access;
    class IMPL;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int version);

    std::unique_ptr<IMPL> m_data;
};

BOOST_CLASS_EXPORT_KEY(DCL_BYTE_ARRAY)

// The serialisation library writes an object met before in an archive as a reference to it, and its reader then
// leaves the object that it reads in that place as it was. An array is written whole each time instead. The library
// also keeps a serialiser of arrays in every module that writes them and tells by its address whether the object of a
// pointer is being written; every module shares this library's one, so that an array written through a pointer in
// one module and by value in another is one class with one rule for tracking it.
namespace boost::archive {
class binary_oarchive;
class text_oarchive;
class xml_oarchive;

template <>
DCL_EXPORT void save<binary_oarchive, const DCL_BYTE_ARRAY>(binary_oarchive& archive, const DCL_BYTE_ARRAY& array);
template <>
DCL_EXPORT void save<text_oarchive, const DCL_BYTE_ARRAY>(text_oarchive& archive, const DCL_BYTE_ARRAY& array);
template <>
DCL_EXPORT void save<xml_oarchive, const DCL_BYTE_ARRAY>(xml_oarchive& archive, const DCL_BYTE_ARRAY& array);

// Pointers to arrays, which every module writes by this library's rule as well.
template <>
DCL_EXPORT void save<binary_oarchive, const DCL_BYTE_ARRAY* const>(binary_oarchive& archive,
                                                                   const DCL_BYTE_ARRAY* const& array);
template <>
DCL_EXPORT void save<binary_oarchive, DCL_BYTE_ARRAY* const>(binary_oarchive& archive, DCL_BYTE_ARRAY* const& array);
template <>
DCL_EXPORT void save<text_oarchive, const DCL_BYTE_ARRAY* const>(text_oarchive& archive,
                                                                 const DCL_BYTE_ARRAY* const& array);
template <>
DCL_EXPORT void save<text_oarchive, DCL_BYTE_ARRAY* const>(text_oarchive& archive, DCL_BYTE_ARRAY* const& array);
template <>
DCL_EXPORT void save<xml_oarchive, const DCL_BYTE_ARRAY* const>(xml_oarchive& archive,
                                                                const DCL_BYTE_ARRAY* const& array);
template <>
DCL_EXPORT void save<xml_oarchive, DCL_BYTE_ARRAY* const>(xml_oarchive& archive, DCL_BYTE_ARRAY* const& array);
}  // namespace boost::archive

namespace boost::serialization {
template <>
DCL_EXPORT archive::detail::oserializer<archive::binary_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::binary_oarchive, DCL_BYTE_ARRAY>>::get_instance();
template <>
DCL_EXPORT archive::detail::oserializer<archive::text_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::text_oarchive, DCL_BYTE_ARRAY>>::get_instance();
template <>
DCL_EXPORT archive::detail::oserializer<archive::xml_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::xml_oarchive, DCL_BYTE_ARRAY>>::get_instance();
}  // namespace boost::serialization
