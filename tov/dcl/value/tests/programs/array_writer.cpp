// A module of its own that writes byte arrays by value and never through a pointer, as a caller's library would.

#include <boost/archive/text_oarchive.hpp>

#include "tov/dcl/value/dcl_byte_array.h"

__attribute__((visibility("default"))) void write_in_another_module(boost::archive::text_oarchive& archive,
                                                                    const DCL_BYTE_ARRAY& array) {
    archive << array;
}
