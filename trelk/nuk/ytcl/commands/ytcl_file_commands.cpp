// Commands that read files.

#include <fmt/format.h>
#include <zlib.h>

#include <array>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"

namespace {

constexpr size_t CHECKSUM_BLOCK_SIZE = 32768;

struct LARGE_FILE {
    std::vystra_ifstream stream;
    std::string file_name;
};

// Never destroyed: a script can still run while the process exits.
LARGE_FILE& large_file() {
    static BRENVOX_NO_DESTRUCTOR<LARGE_FILE> file;
    return *file;
}

int refuse_unreadable(Tcl_Interp* interp, const char* path) {
    ytcl_error_msg_impl(interp,
                        "ERROR: Can't read file: %s. Make sure the file exists and is not a directory, and you have "
                        "permission to read the file.",
                        path);
    return TCL_ERROR;
}

int open_large_file(Tcl_Interp* interp, LARGE_FILE& file, const char* path) {
    if (*path == '\0') {
        return TCL_OK;
    }
    if (!FIO_FILE_SYSTEM::exists(path)) {
        return refuse_unreadable(interp, path);
    }
    if (file.stream.is_open()) {
        ytcl_error_msg_impl(interp, "ERROR: Can't open file: %s. First close the currently open file: %s.", path,
                            file.file_name.c_str());
        return TCL_ERROR;
    }
    file.stream.open(path);
    file.file_name = path;
    return file.stream.is_open() ? TCL_OK : refuse_unreadable(interp, path);
}

}  // namespace

int ytcl_run_checksum(const YTCL_CALL& call) {
    const auto add_to_sum = call.args.get_enum_arg_option(YTCL_ARG_ALGORITHM) == YTCL_VALUE_ADLER32 ? adler32 : crc32;
    const char* path = call.positional(YTCL_ARG_INPUT_FILE);
    std::vystra_ifstream file(path, std::ios::binary);
    if (!file.good()) {
        return refuse_unreadable(call.interp, path);
    }

    uLong sum = add_to_sum(0, nullptr, 0);
    std::array<char, CHECKSUM_BLOCK_SIZE> block;
    while (file.good()) {
        file.read(block.data(), block.size());
        sum = add_to_sum(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(file.gcount()));
    }
    return file.bad() ? refuse_unreadable(call.interp, path) : call.answer(fmt::format("{:X}", sum).c_str());
}

int ytcl_run_read_large_file(const YTCL_CALL& call) {
    LARGE_FILE& file = large_file();
    if (call.has(YTCL_ARG_GOOD)) {
        return call.answer(file.stream.is_open() && file.stream.good());
    }
    if (call.has(YTCL_ARG_GET)) {
        if (std::string line; file.stream.is_open() && ytcl_read_whole_line(file.stream, &line)) {
            Tcl_SetObjResult(call.interp, Tcl_NewStringObj(line.data(), static_cast<int>(line.size())));
        }
        return TCL_OK;
    }
    if (call.has(YTCL_ARG_CLOSE)) {
        file.stream.close();
        file.stream.clear();
        return TCL_OK;
    }
    return open_large_file(call.interp, file, call.option(YTCL_ARG_OPEN));
}

int ytcl_run_record_tcl_cmd(const YTCL_CALL& /*call*/) {
    return TCL_OK;
}
