#include "trelk/nuk/pdb/pdb_errc.h"

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/osi/osi_sys.h"

PDB_ERRC::PDB_ERRC(int message_number, const char* first, const char* second)
    : BRENVOX_MESSAGE_ERRC(
          err_get_enumerated_msg(static_cast<MSG_ENUMERATED_POST_MSG>(message_number), first, second)) {}

std::string pdb_system_error_text(const PDB_SYSTEM_ERROR& error) {
    return osi_error_text(error.code);
}
