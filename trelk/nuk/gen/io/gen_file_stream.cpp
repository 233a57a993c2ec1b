#include "trelk/h/vystra_fstream.h"

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/osi/osi_native_path.h"

bool gen_open_file_buffer(std::filebuf& buffer, const char* path, std::ios_base::openmode mode) {
    // The standard buffer would open a directory for reading, and throw at the first read.
    return !FIO_FILE_SYSTEM::is_directory(path) && buffer.open(osi_native_path(path), mode) != nullptr;
}
