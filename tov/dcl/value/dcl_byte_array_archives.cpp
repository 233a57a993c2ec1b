#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/smart_cast.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tov/dcl/value/dcl_byte_array.h"
#include "tov/dcl/value/internal/dcl_byte_array_impl.h"

// The archive form is the one the library writes for a class holding a std::unique_ptr member: the array's class
// information, the member's class information, then the pointer (a class id, the storage's class information the
// first time, its object id) and the storage's bytes. Writing is left to the library. Reading is ours from the member
// down, because the library's pointer loader trusts the class id it reads: it indexes its class table with it (a
// negative id or one beyond the table is a wild read or write) and builds whatever class the id names. Here the class
// id is checked and never looked up, the member's class information is read and checked, and only the storage and its
// byte vector reach the library's object loader, which reads their class information and object ids as the writer
// wrote them and checks the object ids against the objects it has read.

namespace {

namespace archive = boost::archive;

// What an archive has shown of byte arrays so far. The library keeps one for each archive.
struct ARCHIVE_STATE {
    bool member_class_read = false;     // the member's class information comes only with its first appearance
    int storage_class = -1;             // the class id that the archive gives storages; -1 until the first one
    const void* last_loaded = nullptr;  // the storage whose bytes were read last
};

char g_state_key;  // its address names the state among the archive's helpers

// What a writing archive has written of byte arrays so far: the addresses of the arrays and storages that it tracks,
// and the stand-ins that it writes in the place of arrays met a second time. The library names a tracked object by its
// address, so nothing is written as new at an address that the archive has met, though the allocator hands out those
// of arrays and storages written and freed since. The stand-ins keep their addresses, not their bytes, as long as the
// archive.
//
// A pointer is written as the library writes one, as a reference to the object met before at its address, only while
// the array met there lives: a pointer to a new array in the place of a freed one is written through a copy of its
// own, which the reader builds as a new array. So every living array that the archive has met is listed with the
// address under which the archive knows it, and an array that dies takes itself off the lists of all open archives.
struct WRITTEN_STATE {
    WRITTEN_STATE();
    ~WRITTEN_STATE();
    WRITTEN_STATE(const WRITTEN_STATE&) = delete;
    WRITTEN_STATE& operator=(const WRITTEN_STATE&) = delete;

    std::unordered_set<const void*> arrays;
    std::unordered_set<const void*> storages;
    std::deque<DCL_BYTE_ARRAY> stand_ins;
    std::deque<DCL_BYTE_ARRAY> pointer_copies;            // written in the place of arrays that pointers name
    std::unordered_map<const void*, const void*> living;  // under the lock of the watch below

    // An array without storage at an address that the archive has not met. Those tried before it stay in place, so
    // that each try gets another address. A stand-in is written at once as met; a pointer's copy is written through
    // the pointer, which meets it then.
    DCL_BYTE_ARRAY& new_stand_in(std::deque<DCL_BYTE_ARRAY>& place, bool meet) {
        for (;;) {
            DCL_BYTE_ARRAY& candidate = place.emplace_back();
            if (meet ? arrays.insert(&candidate).second : !arrays.contains(&candidate)) {
                return candidate;
            }
        }
    }
};

// The open writing archives that know arrays by address. It is never destroyed, since arrays die until the very end.
struct WATCH {
    std::mutex mutex;
    std::vector<WRITTEN_STATE*> archives;
};

// A fork takes the lock first, so that the child never inherits it held by a thread that the child does not have.
WATCH& the_watch() {
    static WATCH* const watch = new WATCH;
    [[maybe_unused]] static const int registered = pthread_atfork(
        [] { the_watch().mutex.lock(); }, [] { the_watch().mutex.unlock(); }, [] { the_watch().mutex.unlock(); });
    return *watch;
}

constinit std::atomic<size_t> g_watching_archives{0};

WRITTEN_STATE::WRITTEN_STATE() {
    WATCH& watch = the_watch();
    const std::scoped_lock lock(watch.mutex);
    watch.archives.push_back(this);
    g_watching_archives.fetch_add(1);
}

WRITTEN_STATE::~WRITTEN_STATE() {
    WATCH& watch = the_watch();
    const std::scoped_lock lock(watch.mutex);
    std::erase(watch.archives, this);
    g_watching_archives.fetch_sub(1);
}

// The address under which the archive knows the living array at this address, or null.
const void* known_as(WRITTEN_STATE& state, const void* array) {
    const std::scoped_lock lock(the_watch().mutex);
    const auto found = state.living.find(array);
    return found == state.living.end() ? nullptr : found->second;
}

// Unless the archive already knows a living array there.
void remember_living(WRITTEN_STATE& state, const void* array, const void* known) {
    const std::scoped_lock lock(the_watch().mutex);
    state.living.try_emplace(array, known);
}

char g_written_key;

template <class ARCHIVE>
WRITTEN_STATE& written_state_of(ARCHIVE& archive) {
    return archive.template get_helper<WRITTEN_STATE>(&g_written_key);
}

// Whether the archive names objects of the class by their object ids, and so writes one met before as a reference.
template <class ARCHIVE, class T>
bool tracks(const ARCHIVE& archive) {
    return boost::serialization::singleton<archive::detail::oserializer<ARCHIVE, T>>::get_const_instance().tracking(
        archive.get_flags());
}

// Writes an array as the library writes any object, but one that the archive has met before through a stand-in that
// holds a copy of it while it is written, which the library takes for a new object and writes whole.
template <class ARCHIVE>
void save_array(ARCHIVE& archive, const DCL_BYTE_ARRAY& array) {
    using WRITE = archive::detail::save_non_pointer_type<ARCHIVE>;
    if (!tracks<ARCHIVE, DCL_BYTE_ARRAY>(archive)) {
        WRITE::invoke(archive, array);
        return;
    }
    WRITTEN_STATE& state = written_state_of(archive);
    if (state.arrays.insert(&array).second) {
        remember_living(state, &array, &array);
        WRITE::invoke(archive, array);
        return;
    }
    DCL_BYTE_ARRAY& stand_in = state.new_stand_in(state.stand_ins, true);
    remember_living(state, &array, &stand_in);
    stand_in = array;
    WRITE::invoke(archive, stand_in);
    stand_in = DCL_BYTE_ARRAY();
}

// Writes a pointer as the library does, to the living array that the archive has met at its address, or to the
// array itself when the archive has met nothing there. In the place of a freed array it writes a copy of the array,
// which the archive keeps until it is closed, and to which later pointers to the array lead.
template <class ARCHIVE>
void save_array_pointer(ARCHIVE& archive, const DCL_BYTE_ARRAY* array) {
    if (array != nullptr && tracks<ARCHIVE, DCL_BYTE_ARRAY>(archive)) {
        WRITTEN_STATE& state = written_state_of(archive);
        if (const void* known = known_as(state, array)) {
            array = static_cast<const DCL_BYTE_ARRAY*>(known);
        } else if (state.arrays.contains(array)) {
            DCL_BYTE_ARRAY& copy = state.new_stand_in(state.pointer_copies, false);
            copy = *array;
            remember_living(state, array, &copy);
            array = &copy;
        }
    }
    archive::detail::save_pointer_type<ARCHIVE>::invoke(archive, array);
}

}  // namespace

bool dcl_byte_arrays_are_watched() {
    return g_watching_archives.load(std::memory_order_relaxed) != 0;
}

void dcl_byte_array_forget(const DCL_BYTE_ARRAY* array) {
    WATCH& watch = the_watch();
    const std::scoped_lock lock(watch.mutex);
    for (WRITTEN_STATE* state : watch.archives) {
        state->living.erase(array);
    }
}

namespace {

template <class ARCHIVE>
ARCHIVE_STATE& state_of(ARCHIVE& archive) {
    return archive.template get_helper<ARCHIVE_STATE>(&g_state_key);
}

// All the classes of a byte array are at version 0; a later version is a form that this code cannot read.
void check_version(unsigned int version, const char* class_name) {
    if (version != 0) {
        throw archive::archive_exception(archive::archive_exception::unsupported_class_version, class_name);
    }
}

// The bytes of a vector, read as the library's own vector loader reads them but without sizing the vector from the
// count first.
template <class ARCHIVE>
void load_bounded_bytes(ARCHIVE& archive, std::vector<uint8_t>& bytes) {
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

// Stands in for the library's loader of a std::vector<uint8_t>, with load_bounded_bytes for its data. The writer saves
// the storage's vector as an object of its own class: it numbers that class among the archive's classes (one number
// for every byte vector of the archive, the caller's too) and tracks the vector as its own rules say. Reading the
// vector through the library's object loader under the vector's own type and rules keeps the class ids and object ids
// of everything that follows in step with the writer's.
template <class ARCHIVE>
class BYTES_LOADER : public archive::detail::basic_iserializer {
    using BYTES = std::vector<uint8_t>;

public:
    BYTES_LOADER()
        : basic_iserializer(
              boost::serialization::singleton<
                  typename boost::serialization::type_info_implementation<BYTES>::type>::get_const_instance()) {}

    void load_object_data(archive::detail::basic_iarchive& archive, void* bytes,
                          unsigned int /*version*/) const override {
        load_bounded_bytes(boost::serialization::smart_cast_reference<ARCHIVE&>(archive), *static_cast<BYTES*>(bytes));
    }
    bool class_info() const override { return library_loader().class_info(); }
    bool tracking(unsigned int flags) const override { return library_loader().tracking(flags); }
    archive::version_type version() const override { return library_loader().version(); }
    bool is_polymorphic() const override { return false; }
    void destroy(void* /*address*/) const override {}  // the loader never builds a vector of its own

private:
    static const archive::detail::basic_iserializer& library_loader() {
        return boost::serialization::singleton<archive::detail::iserializer<ARCHIVE, BYTES>>::get_const_instance();
    }
};

// The bytes of a storage, inside the element that the library gives its vector.
struct BOUNDED_BYTES {
    std::vector<uint8_t>& bytes;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive.load_object(&bytes, boost::serialization::singleton<BYTES_LOADER<ARCHIVE>>::get_const_instance());
    }
};

// Has the archive form of a std::unique_ptr member and writes it with the library's own saving of one.
template <class T>
struct OWNING_POINTER {
    const std::unique_ptr<T>& owner;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int version) {
        static_assert(ARCHIVE::is_saving::value, "a storage is read by STORAGE_READER");
        boost::serialization::save(archive, owner, version);
    }
};

// Reads the pointer that OWNING_POINTER writes: its class id, then, unless it is null, the storage as an object of
// its own class, which the library loads with the storage's class information and object id. The class id is never
// looked up: the first storage of an archive tells it, and every later one must give the same. A storage that the
// archive names as one read before is refused, so that two arrays never share one.
template <class T>
struct STORAGE_READER {
    std::unique_ptr<T>& owner;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        // The library registers the storage's class before it reads a pointer to it, a null one too; the class ids
        // of everything after it count on that.
        archive.register_basic_serializer(
            boost::serialization::singleton<archive::detail::iserializer<ARCHIVE, T>>::get_const_instance());
        archive::class_id_type class_id;
        archive >> class_id;
        const int id = class_id;
        if (id == -1) {
            return;  // a null pointer
        }
        ARCHIVE_STATE& state = state_of(archive);
        if (id < 0 || (state.storage_class >= 0 && id != state.storage_class)) {
            throw archive::archive_exception(archive::archive_exception::unregistered_class);
        }
        state.storage_class = id;
        auto storage = std::make_unique<T>();
        state.last_loaded = nullptr;
        archive >> boost::serialization::make_nvp(nullptr, *storage);
        if (state.last_loaded != storage.get()) {
            throw archive::archive_exception(archive::archive_exception::pointer_conflict);
        }
        owner = std::move(storage);
    }
};

// Reads the member as the library reads a std::unique_ptr: its class information the first time the archive meets
// the member, then the pointer. The library writes the member untracked and at version 0; an archive that claims
// otherwise could name the member as an object read before, and the array would keep its old storage unread.
template <class T>
struct MEMBER_READER {
    std::unique_ptr<T>& owner;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        owner.reset();
        // Holds the member's place among the classes of the archive, where the library would register it.
        archive.register_basic_serializer(boost::serialization::singleton<
                                          archive::detail::iserializer<ARCHIVE, MEMBER_READER>>::get_const_instance());
        ARCHIVE_STATE& state = state_of(archive);
        if (!state.member_class_read) {
            archive::tracking_type tracking(false);
            archive::version_type version(0);
            archive >> tracking;
            archive >> version;
            // A binary archive copies the flag's byte as it stands, which need not be that of a bool.
            if (reinterpret_cast<const unsigned char&>(tracking) != 0) {
                throw archive::archive_exception(archive::archive_exception::input_stream_error, "m_data");
            }
            check_version(version, "m_data");
            state.member_class_read = true;
        }
        STORAGE_READER<T> pointer{owner};
        archive >> boost::make_nvp("tx", pointer);
    }
};

}  // namespace

BOOST_CLASS_IMPLEMENTATION(BOUNDED_BYTES, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(BOUNDED_BYTES, boost::serialization::track_never)

// The readers carry no class information of their own and are never tracked: the library only calls them, and they
// read the form of the library's pointer themselves.
namespace boost::serialization {

template <int LEVEL>
struct LEVEL_OF_READERS {
    using tag = mpl::integral_c_tag;
    using type = mpl::int_<LEVEL>;
    static constexpr int value = LEVEL;
};

template <class T>
struct implementation_level_impl<const STORAGE_READER<T>> : LEVEL_OF_READERS<object_serializable> {};
template <class T>
struct tracking_level<STORAGE_READER<T>> : LEVEL_OF_READERS<track_never> {};
template <class T>
struct implementation_level_impl<const MEMBER_READER<T>> : LEVEL_OF_READERS<object_serializable> {};
template <class T>
struct tracking_level<MEMBER_READER<T>> : LEVEL_OF_READERS<track_never> {};

}  // namespace boost::serialization

template <class ARCHIVE>
void DCL_BYTE_ARRAY::IMPL::save(ARCHIVE& archive, unsigned int /*version*/) const {
    archive << BOOST_NVP(m_vector);
}

template <class ARCHIVE>
void DCL_BYTE_ARRAY::IMPL::load(ARCHIVE& archive, unsigned int version) {
    check_version(version, "DCL_BYTE_ARRAY::IMPL");
    state_of(archive).last_loaded = this;
    BOUNDED_BYTES bytes{m_vector};
    archive >> boost::make_nvp("m_vector", bytes);
}

template <class ARCHIVE>
void DCL_BYTE_ARRAY::serialize(ARCHIVE& archive, unsigned int version) {
    if constexpr (ARCHIVE::is_saving::value) {
        // The library would name a storage met before by its object id, which a reader cannot give to a second array
        // without the two sharing it: an array moved after it was written brings its storage back, and so does a new
        // storage in the place of one freed since. Such a storage is written as a copy at an address that the archive
        // has not met; the copy is freed once written, and its address stays among those met.
        const std::unique_ptr<IMPL>* storage = &m_data;
        std::unique_ptr<IMPL> copy;
        if (m_data && tracks<ARCHIVE, IMPL>(archive)) {
            WRITTEN_STATE& state = written_state_of(archive);
            if (!state.storages.insert(m_data.get()).second) {
                std::vector<std::unique_ptr<IMPL>> tried;  // kept until a try gets an address of its own
                copy = std::make_unique<IMPL>();
                while (!state.storages.insert(copy.get()).second) {
                    tried.push_back(std::exchange(copy, std::make_unique<IMPL>()));
                }
                *copy = *m_data;
                storage = &copy;
            }
        }
        OWNING_POINTER<IMPL> pointer{*storage};
        archive << boost::make_nvp("m_data", pointer);
    } else {
        check_version(version, "DCL_BYTE_ARRAY");
        MEMBER_READER<IMPL> member{m_data};
        archive >> boost::make_nvp("m_data", member);
    }
}

template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::binary_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::text_oarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_iarchive&, unsigned int);
template DCL_EXPORT void DCL_BYTE_ARRAY::serialize(boost::archive::xml_oarchive&, unsigned int);

namespace boost::archive {

// What the library calls for an array and for a pointer to one, in each archive that writes them.
#define DCL_SAVES_OF_ARRAYS(ARCHIVE)                                                                         \
    template <>                                                                                              \
    void save<ARCHIVE, const DCL_BYTE_ARRAY>(ARCHIVE & archive, const DCL_BYTE_ARRAY& array) {               \
        save_array(archive, array);                                                                          \
    }                                                                                                        \
    template <>                                                                                              \
    void save<ARCHIVE, const DCL_BYTE_ARRAY* const>(ARCHIVE & archive, const DCL_BYTE_ARRAY* const& array) { \
        save_array_pointer(archive, array);                                                                  \
    }                                                                                                        \
    template <>                                                                                              \
    void save<ARCHIVE, DCL_BYTE_ARRAY* const>(ARCHIVE & archive, DCL_BYTE_ARRAY* const& array) {             \
        save_array_pointer(archive, array);                                                                  \
    }

DCL_SAVES_OF_ARRAYS(binary_oarchive)
DCL_SAVES_OF_ARRAYS(text_oarchive)
DCL_SAVES_OF_ARRAYS(xml_oarchive)
#undef DCL_SAVES_OF_ARRAYS

}  // namespace boost::archive

namespace {

// The one serialiser of arrays for each archive, made as the library makes its others.
template <class T>
T& the_instance() {
    static boost::serialization::detail::singleton_wrapper<T> instance;
    return instance;
}

}  // namespace

namespace boost::serialization {

template <>
archive::detail::oserializer<archive::binary_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::binary_oarchive, DCL_BYTE_ARRAY>>::get_instance() {
    return the_instance<archive::detail::oserializer<archive::binary_oarchive, DCL_BYTE_ARRAY>>();
}
template <>
archive::detail::oserializer<archive::text_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::text_oarchive, DCL_BYTE_ARRAY>>::get_instance() {
    return the_instance<archive::detail::oserializer<archive::text_oarchive, DCL_BYTE_ARRAY>>();
}
template <>
archive::detail::oserializer<archive::xml_oarchive, DCL_BYTE_ARRAY>&
singleton<archive::detail::oserializer<archive::xml_oarchive, DCL_BYTE_ARRAY>>::get_instance() {
    return the_instance<archive::detail::oserializer<archive::xml_oarchive, DCL_BYTE_ARRAY>>();
}

}  // namespace boost::serialization

BOOST_CLASS_EXPORT_IMPLEMENT(DCL_BYTE_ARRAY)
