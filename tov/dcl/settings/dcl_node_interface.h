// The JSON form of a tree: a group is an object, a key is a member with the key's value.
// Neither function looks at the state of its stream.
#pragma once

#include <iosfwd>
#include <memory>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/settings/dcl_node.h"

namespace DCL_NODE_INTERFACE {

// Writes the node's children as one object, indented and sorted by name. Of siblings with one name the last is written,
// and the values of groups are not.
//
// A value of kind UINT, UINT64, FLOAT or BYTE_ARRAY is an internal error. A text that is not UTF-8, or a tree of more
// than 256 levels, throws a std::exception before anything is written.
DCL_EXPORT std::ostream& write_to_json(std::ostream& stream, const DCL_NODE& node);

// The root of a new tree; never null. An integer becomes an INT, an INT64 or a DOUBLE, whichever first holds it.
//
// Faults are reported only as debug messages. An invalid text gives the members before the fault, and one that nests
// more than 256 objects gives none. Members that are null, arrays or nameless are left out.
DCL_EXPORT std::unique_ptr<DCL_NODE> read_from_json(std::istream& stream);

}  // namespace DCL_NODE_INTERFACE
