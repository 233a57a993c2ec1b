#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include "tov/dcl/value/dcl_byte_array.h"
#include "tov/dcl/value/internal/dcl_byte_array_impl.h"

namespace {

// Has the archive form of a std::unique_ptr, whose own loader loses the half-read object when the archive is cut short.
template <class T>
struct OWNING_POINTER {
    std::unique_ptr<T>& owner;

    template <class ARCHIVE>
    void save(ARCHIVE& archive, unsigned int version) const {
        boost::serialization::save(archive, owner, version);
    }

    template <class ARCHIVE>
    void load(ARCHIVE& archive, unsigned int /*version*/) {
        T* tx = nullptr;
        try {
            archive >> BOOST_NVP(tx);
        } catch (...) {
            delete tx;
            throw;
        }
        owner.reset(tx);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

}  // namespace

template <class ARCHIVE>
void DCL_BYTE_ARRAY::serialize(ARCHIVE& archive, unsigned int /*version*/) {
    OWNING_POINTER<IMPL> pointer{m_data};
    archive& boost::make_nvp("m_data", pointer);
}

template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_oarchive&, unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(DCL_BYTE_ARRAY)
