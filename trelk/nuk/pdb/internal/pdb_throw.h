#pragma once

#include <memory>
#include <string>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/pdb/pdb_errc.h"

// Throws the code ERRC, one of the database's failures, made from texts that are given as std::string.
template <class ERRC, class... TEXTS>
[[noreturn]] void pdb_throw(const TEXTS&... texts) {
    throw BRENVOX_EXCEPTION(std::make_unique<ERRC>(std::string(texts).c_str()...));
}
