#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include "tov/dcl/value/dcl_byte_array.h"
#include "tov/dcl/value/internal/dcl_byte_array_impl.h"

namespace {

// The bytes of a vector, read as the library's own vector loader reads them but without sizing the vector from the
// count first. Its class carries no class information, so that its form is that of the vector.
struct BOUNDED_BYTES {
    std::vector<uint8_t>& bytes;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        using namespace boost::serialization;
        // The binary archives store the bytes as one block, the others one by one, each with its own header.
        using OPTIMISED = typename use_array_optimization<ARCHIVE>::template apply<uint8_t>::type;
        const library_version_type library = archive.get_library_version();
        collection_size_type count;
        item_version_type item_version(0);
        archive >> BOOST_NVP(count);
        if (OPTIMISED::value ? library == library_version_type(4) || library == library_version_type(5)
                             : library_version_type(3) < library) {
            archive >> BOOST_NVP(item_version);
        }
        constexpr uint64_t STEP = uint64_t{1} << 20;
        std::vector<uint8_t> loaded;
        while (loaded.size() < count) {
            const size_t done = loaded.size();
            const auto step = static_cast<size_t>(std::min<uint64_t>(count - done, STEP));
            loaded.resize(done + step);
            archive >> make_array(loaded.data() + done, step);  // a short archive throws
        }
        bytes = std::move(loaded);
    }
};

}  // namespace

BOOST_CLASS_IMPLEMENTATION(BOUNDED_BYTES, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(BOUNDED_BYTES, boost::serialization::track_never)

template <class ARCHIVE>
void DCL_BYTE_ARRAY::IMPL::save(ARCHIVE& archive, unsigned int /*version*/) const {
    archive << BOOST_NVP(m_vector);
}

namespace {

// The storage the library last read afresh on this thread. An archive that refers back to a storage it read before
// would give two arrays one storage; only a pointer read afresh is taken.
thread_local const void* t_last_loaded = nullptr;

}  // namespace

template <class ARCHIVE>
void DCL_BYTE_ARRAY::IMPL::load(ARCHIVE& archive, unsigned int /*version*/) {
    t_last_loaded = this;
    BOUNDED_BYTES bytes{m_vector};
    archive >> boost::make_nvp("m_vector", bytes);
}

namespace {

// Has the archive form of a std::unique_ptr, whose own loader loses the half-read object when the archive is cut short.
template <class T>
struct OWNING_POINTER {
    std::unique_ptr<T>& owner;

    template <class ARCHIVE>
    void save(ARCHIVE& archive, unsigned int version) const {
        boost::serialization::save(archive, owner, version);
    }

    // Takes ownership only of a storage that the library read afresh. When the archive fails inside that storage,
    // the library leaves it to us; any other pointer it may hand back (a reference to a storage read before, or
    // whatever it had reached) is never freed here, and the array is left without storage.
    template <class ARCHIVE>
    void load(ARCHIVE& archive, unsigned int /*version*/) {
        T* tx = nullptr;
        owner.reset();
        t_last_loaded = nullptr;
        try {
            archive >> BOOST_NVP(tx);
        } catch (...) {
            if (tx != nullptr && tx == t_last_loaded) {
                delete tx;
            }
            throw;
        }
        if (tx != nullptr && tx != t_last_loaded) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::pointer_conflict);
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
