#include "trelk/nuk/pdb/pdb_io.h"

#include <lz4hc.h>

#include <algorithm>
#include <new>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"
#include "trelk/nuk/pdb/internal/pdb_segment_reader.h"
#include "trelk/nuk/pdb/internal/pdb_segment_writer.h"
#include "trelk/nuk/pdb/pdb_errc.h"

namespace {

constexpr int DEFAULT_LEVEL = 1;

int configured_level(CLW_COMPRESSION_TYPE type) {
    int level = cfg_get_int_value("PDB_COMPRESSION_LEVEL", DEFAULT_LEVEL);
    if (level == PDB_CONFIGURED_LEVEL) {
        level = DEFAULT_LEVEL;
    }
    const bool needs_clamping = type == CLW_LZ4_HC_COMPRESSION && level != PDB_NO_COMPRESSION;
    return needs_clamping ? std::clamp(level, LZ4HC_CLEVEL_MIN, LZ4HC_CLEVEL_MAX) : level;
}

PDB_COMPRESSION_INFO choose_compression(uint32_t chunk_size, int level, CLW_COMPRESSION_TYPE type) {
    static const bool is_forbidden = cfg_is_on("pdb_force_no_compression", false);
    PDB_COMPRESSION_INFO compression{.type = type};
    if (!is_forbidden) {
        compression.level = level == PDB_CONFIGURED_LEVEL ? configured_level(type) : level;
    }
    compression.is_enabled = compression.level != PDB_NO_COMPRESSION;
    if (compression.is_enabled && compression.uses_blocks()) {
        compression.chunk_size = chunk_size;
    }
    return compression;
}

void write_graph(PDB_SEGMENT_WRITER&& writer, PDB_ROOT_TRANSFER xfr, void*& root) {
    xfr(writer, root);
    writer.finish();
}

void check_headers(PDB_ARCHIVE& archive, std::FILE* dump_file, bool classes) {
    PDB_SEGMENT_READER reader(archive, "", "", nullptr, true);
    reader.check_headers(dump_file, classes);
    reader.finalise();
}

}  // namespace

void pdb_write_ptr(PDB_ARCHIVE& archive, const char* name, const char* extension, PDB_ROOT_TRANSFER xfr, void*& root,
                   uint32_t chunk_size, int level, CLW_COMPRESSION_TYPE type) {
    write_graph({archive, name, extension, choose_compression(chunk_size, level, type), nullptr}, xfr, root);
}

void pdb_write_ptr_liblzma(PDB_ARCHIVE& archive, const char* name, const char* extension, PDB_ROOT_TRANSFER xfr,
                           void*& root, const lzma_mt& options) {
    PDB_COMPRESSION_INFO compression = choose_compression(0, PDB_CONFIGURED_LEVEL, CLW_LIBLZMA_COMPRESSION);
    if (compression.is_enabled) {
        compression.level = PDB_CONFIGURED_LEVEL;  // the options hold the real one
    }
    write_graph({archive, name, extension, compression, &options}, xfr, root);
}

void pdb_read_ptr(PDB_ARCHIVE& archive, const char* name, const char* extension, PDB_ROOT_TRANSFER xfr, void*& root,
                  MEM_UTILS_CHUNK_ALLOC* chunks, const char*, int, const char*) {
    // Memory that the file asks for in vain is the file's error, also where the framework's handler would end the
    // process.
    const MEM_REFUSALS_THROW_SCOPE refusals_throw;
    PDB_SEGMENT_READER reader(archive, name, extension, chunks, false);
    void* result = nullptr;
    try {
        xfr(reader, result);
        reader.read_objects();
    } catch (const std::bad_alloc&) {
        // A count that asks for more than there is memory, such as that of a container whose elements take much more
        // room in memory than in the file.
        reader.throw_corrupt("The objects are larger than the memory");
    }
    reader.finalise();
    root = result;
}

bool pdb_test_headers(PDB_ARCHIVE& archive) {
    if (archive.name() != nullptr) {
        pdb_debug("Testing PDB file: %s", archive.name());
    }
    try {
        check_headers(archive, nullptr, true);
    } catch (const BRENVOX_EXCEPTION& exception) {
        if (archive.name() != nullptr && dynamic_cast<const PDB_DATABASE_SCHEMA_ERRC*>(&exception.error())) {
            pdb_debug("Database schema check failed for %s", archive.name());
        }
        return false;
    }
    pdb_debug("Database schema check passed");
    return true;
}

void pdb_dump_headers(const char* path, bool show_classes) {
    PDB_ARCHIVE archive(path);
    check_headers(archive, stdout, show_classes);
}
