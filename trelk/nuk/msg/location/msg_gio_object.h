#pragma once

#include <string>

#include "trelk/nuk/msg/msg_export.h"

// What a schematic location needs to know of an object in a drawing. A graphic editor implements it.
class MSG_EXPORT GIO_OBJECT {
public:
    virtual ~GIO_OBJECT() = default;

    // Fills four numbers: left, top, right, bottom.
    virtual void get_bounding_rectangle(int* edges) const = 0;

    // Null when the object has none.
    virtual const std::string* get_instance_name() const = 0;
    virtual const std::string* get_keyword() const = 0;
};
