// Byte arrays in the text, binary and XML archives of the serialisation library. The first byte chooses the form, the
// second the library version of the archive (1 up to the current one; any other value means the current one), and
// the rest is the archive's body. A damaged body is the library's exception, never an end of the process, and arrays
// that were read come back the same when they are written and read again, as members of a caller's class that holds
// a pointer of its own after them (whose class id and object id the archive gives after those of the arrays).
//
// The body is read by an archive made without its header, which the library reads in the archive's constructor,
// before any code of ours, trusting the length of the signature it starts with; the version is set as the header would
// set it. That also leaves out the closing tag of an XML archive, which the library reads in the archive's destructor
// and fails in by throwing. XML is read with the library's end-tag check turned off, as a caller that reads it from
// outside must: that check reads past the name that it expects when the tag in the archive is longer.
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/fuzzing/fuzzing.h"
#include "tov/dcl/value/dcl_byte_array.h"

namespace {

namespace archive = boost::archive;

constexpr int ARRAYS = 3;

unsigned int current_version() {
    return archive::BOOST_ARCHIVE_VERSION();
}

template <class READER>
std::vector<DCL_BYTE_ARRAY> read_arrays(READER& reader) {
    std::vector<DCL_BYTE_ARRAY> arrays(ARRAYS, DCL_BYTE_ARRAY{9});
    for (DCL_BYTE_ARRAY& array : arrays) {
        reader >> BOOST_NVP(array);
        (void)array.get_strings();
    }
    return arrays;
}

template <class READER>
std::vector<DCL_BYTE_ARRAY> read_body(unsigned int version, const std::string& body) {
    std::istringstream stream(body);
    const unsigned int tag_check = std::is_same_v<READER, archive::xml_iarchive> ? archive::no_xml_tag_checking : 0;
    READER reader(stream, archive::no_header | tag_check);
    reader.set_library_version(boost::serialization::library_version_type(version));
    return read_arrays(reader);
}

struct NOTE {
    int value = 0;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive& BOOST_NVP(value);
    }
};

struct HOLDER {
    std::vector<DCL_BYTE_ARRAY> arrays;
    std::shared_ptr<NOTE> note;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive& BOOST_NVP(arrays) & BOOST_NVP(note);
    }
};

constexpr int NOTE_VALUE = 12345;

template <class WRITER>
std::string written_in_a_holder(const std::vector<DCL_BYTE_ARRAY>& arrays) {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        const HOLDER holder{arrays, std::make_shared<NOTE>(NOTE{NOTE_VALUE})};
        writer << BOOST_NVP(holder);
    }
    return stream.str();
}

template <class READER>
std::vector<DCL_BYTE_ARRAY> read_from_a_holder(const std::string& text) {
    std::istringstream stream(text);
    READER reader(stream);
    HOLDER holder;
    reader >> BOOST_NVP(holder);
    fuzz_require(holder.note && holder.note->value == NOTE_VALUE, "the pointer after the arrays read back", text);
    return holder.arrays;
}

template <class WRITER>
std::string written(const std::vector<DCL_BYTE_ARRAY>& arrays) {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        for (const DCL_BYTE_ARRAY& array : arrays) {
            writer << BOOST_NVP(array);
        }
    }
    return stream.str();
}

std::string described(const std::vector<DCL_BYTE_ARRAY>& arrays) {
    std::ostringstream text;
    for (const DCL_BYTE_ARRAY& array : arrays) {
        text << (array == DCL_BYTE_ARRAY() ? "none" : std::to_string(array.size()) + " bytes:");
        for (uint64_t index = 0; index < array.size(); ++index) {
            text << ' ' << int(array[index]);
        }
        text << '\n';
    }
    return text.str();
}

template <class READER, class WRITER>
void check_body(unsigned int version, const std::string& body) {
    std::vector<DCL_BYTE_ARRAY> arrays;
    try {
        arrays = read_body<READER>(version, body);
    } catch (const archive::archive_exception&) {
        return;
    }
    fuzz_require_same("the arrays written and read again", described(arrays),
                      described(read_from_a_holder<READER>(written_in_a_holder<WRITER>(arrays))));
}

const std::vector<DCL_BYTE_ARRAY> SEED_ARRAYS = {DCL_BYTE_ARRAY(), DCL_BYTE_ARRAY(std::vector<uint8_t>{}),
                                                 DCL_BYTE_ARRAY{0, '<', ' ', '\n', 255}};

// The body of an archive as the library writes it: all that follows the header.
template <class WRITER>
std::string seed(char form) {
    std::ostringstream header;
    const WRITER writer(header);
    const std::string whole = written<WRITER>(SEED_ARRAYS);
    return std::string{form, char(current_version())} + whole.substr(header.str().size());
}

void write_seeds(const std::string& folder) {
    fuzz_write_seed(folder, "text", seed<archive::text_oarchive>('t'));
    fuzz_write_seed(folder, "binary", seed<archive::binary_oarchive>('b'));
    fuzz_write_seed(folder, "xml", seed<archive::xml_oarchive>('x'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const unsigned int current = current_version();
    const unsigned int version = data[1] >= 1 && data[1] <= current ? data[1] : current;
    const std::string body(fuzz_text(data + 2, size - 2));
    switch (data[0]) {
        case 't':
            check_body<archive::text_iarchive, archive::text_oarchive>(version, body);
            break;
        case 'b':
            check_body<archive::binary_iarchive, archive::binary_oarchive>(version, body);
            break;
        default:
            check_body<archive::xml_iarchive, archive::xml_oarchive>(version, body);
            break;
    }
    return 0;
}
