#include "trelk/nuk/fio/fio_resolved_name.h"

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/osi/osi_native_path.h"

std::optional<FIO_RESOLVED_NAME> fio_resolve_name(const std::string& text) {
    return osi_resolve_name(osi_native_path(text));
}

std::optional<OSI_RESOLVED_NAME> FIO_PATH::resolve() const {
    return fio_resolve_name(m_fullpath);
}
