#pragma once

#include <memory>

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/pdb/pdb_errc.h"

#define PDB_CHECK(condition) ERR_CHECK_TAGGED_TEXT("PDB", condition, #condition)
#define PDB_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("PDB", condition, text)
#define PDB_FAIL(text) ERR_FAIL_TAGGED("PDB", text)

// Throws the code ERRC, made from texts that are given as std::string.
template <class ERRC, class... TEXTS>
[[noreturn]] void pdb_throw(const TEXTS&... texts) {
    throw BRENVOX_EXCEPTION(std::make_unique<ERRC>(std::string(texts).c_str()...));
}
