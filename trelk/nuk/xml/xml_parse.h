// Parses a document into a content handler.
//
// With a schema name the document is validated. The name gets the extension "xsd" and, when it is relative, is taken
// from the directory of the running module. That schema is the only other file a parse reads: a reference to an
// external entity or DTD is an error, and so are more than 50000 entity expansions.
//
// A document may not ask more time or memory of a parse than a sound one of its size does (docs/nuk_xml.md has the
// figures): text from entity references and attribute defaults, name-space look-ups and, in a DOM, name look-ups
// are bounded by the size of the document, far above what sound documents need; elements nest at most 10,000 levels
// deep. Each of these ends the parse as an exception would.
//
// The result is the number of errors, the handler's own included, or -1 when the parser gave up with an exception. A
// missing or damaged file counts as an error. xml_debug.h leads to the reasons. Threads may parse at the same time.
// Nothing that the parser throws leaves; other exceptions that the handler throws pass to the caller.
#pragma once

#include <gsl/span>

#include "trelk/nuk/xml/xml_export.h"

class XML_CONTENT_HANDLER;

// The file may be compressed. When it may be encrypted too, say so: see xml_input_source.h.
XML_EXPORT int xml_parse(XML_CONTENT_HANDLER* handler, const char* path, const char* schema_name, bool encrypted);

XML_EXPORT int xml_parse(XML_CONTENT_HANDLER* handler, gsl::span<const char> document, const char* schema_name);
