// Byte arrays in the text, binary and XML archives of the serialisation library; the first byte chooses the form.
// A damaged archive is the library's exception, never an end of the process.
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <cstdint>
#include <sstream>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "tov/dcl/value/dcl_byte_array.h"

namespace {

template <class READER>
void read_arrays(const std::string& text) {
    std::istringstream stream(text);
    READER reader(stream);
    for (int count = 0; count < 3; ++count) {
        DCL_BYTE_ARRAY array;
        reader >> BOOST_NVP(array);
        (void)array.get_strings();
    }
}

template <class WRITER>
std::string written() {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        const DCL_BYTE_ARRAY arrays[] = {DCL_BYTE_ARRAY(), DCL_BYTE_ARRAY(std::vector<uint8_t>{}),
                                         DCL_BYTE_ARRAY{0, '<', ' ', '\n', 255}};
        for (const DCL_BYTE_ARRAY& array : arrays) {
            writer << BOOST_NVP(array);
        }
    }
    return stream.str();
}

void write_seeds(const std::string& folder) {
    fuzz_write_seed(folder, "text", "t" + written<boost::archive::text_oarchive>());
    fuzz_write_seed(folder, "binary", "b" + written<boost::archive::binary_oarchive>());
    fuzz_write_seed(folder, "xml", "x" + written<boost::archive::xml_oarchive>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init();
    fuzz_write_seeds_if_asked(*argc, *argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(fuzz_text(data + 1, size - 1));
    try {
        switch (data[0]) {
            case 't':
                read_arrays<boost::archive::text_iarchive>(text);
                break;
            case 'b':
                read_arrays<boost::archive::binary_iarchive>(text);
                break;
            default:
                read_arrays<boost::archive::xml_iarchive>(text);
                break;
        }
    } catch (const boost::archive::archive_exception&) {
    }
    return 0;
}
