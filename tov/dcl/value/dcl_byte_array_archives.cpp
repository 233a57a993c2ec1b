#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include "tov/dcl/value/dcl_byte_array.h"
#include "tov/dcl/value/internal/dcl_byte_array_impl.h"

template <class ARCHIVE>
void DCL_BYTE_ARRAY::serialize(ARCHIVE& archive, unsigned int /*version*/) {
    archive& BOOST_NVP(m_data);
}

template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_oarchive&, unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(DCL_BYTE_ARRAY)
