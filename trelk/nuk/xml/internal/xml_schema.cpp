#include "trelk/nuk/xml/internal/xml_schema.h"

#include <utility>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/xml/internal/xml_unicode.h"
#include "trelk/nuk/xml/xml_input_source.h"

FIO_PATH xml_schema_path(const char* name) {
    const FIO_PATH path(name);
    return path.absolute() ? path : FIO_PATH(gen_get_module_path() + name);
}

namespace xml_util {

FixedXMLEntityResolver::FixedXMLEntityResolver(FIO_PATH schema)
    : m_schema(std::move(schema)), m_location(xml_to_utf16(m_schema.fullpath())) {}

xercesc::InputSource* FixedXMLEntityResolver::resolveEntity(const XMLCh*, const XMLCh* system_id) {
    if (m_location.empty() || system_id == nullptr || m_location != system_id || !FIO_FILE_SYSTEM::exists(m_schema)) {
        return nullptr;
    }
    // Xerces-C's own file source would convert the name by the user's locale.
    auto* source = new XML_INPUT_SOURCE(m_schema, false);
    source->setSystemId(location());
    return source;
}

}  // namespace xml_util
