#include "trelk/h/vystra_fstream.h"

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

// The standard buffer opens its file through the C library without O_CLOEXEC, and keeps the descriptor in a
// protected member, which a derived class may name.
struct FILE_BUFFER_DESCRIPTOR : std::filebuf {
    static int of(std::filebuf& buffer) { return (buffer.*&FILE_BUFFER_DESCRIPTOR::_M_file).fd(); }
};

}  // namespace

bool gen_open_file_buffer(std::filebuf& buffer, const char* path, std::ios_base::openmode mode) {
    // The standard buffer would open a directory for reading, and throw at the first read.
    if (FIO_FILE_SYSTEM::is_directory(path) || buffer.open(osi_native_path(path), mode) == nullptr) {
        return false;
    }
    osi_close_on_exec(FILE_BUFFER_DESCRIPTOR::of(buffer));
    return true;
}
