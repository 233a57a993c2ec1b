#pragma once

#include <string>
#include <xercesc/sax/EntityResolver.hpp>

#include "trelk/nuk/fio/fio_path.h"

// A relative name is taken from the directory of the running module.
FIO_PATH xml_schema_path(const char* name);

namespace xml_util {

// Lets the parser load the schema file and nothing else.
class FixedXMLEntityResolver : public xercesc::EntityResolver {
public:
    explicit FixedXMLEntityResolver(FIO_PATH schema);

    // The schema's name as the parser must be given it.
    const XMLCh* location() const { return m_location.c_str(); }

    xercesc::InputSource* resolveEntity(const XMLCh* public_id, const XMLCh* system_id) override;

private:
    FIO_PATH m_schema;
    std::u16string m_location;
};

}  // namespace xml_util
