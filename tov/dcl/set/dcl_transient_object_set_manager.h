#pragma once

#include <memory>
#include <string>

#include "tov/dcl/set/dcl_object_set_manager.h"

// The manager "transient", whose sets belong to their callers. Not thread-safe.
class DCL_EXPORT DCL_TRANSIENT_OBJECT_SET_MANAGER : public DCL_OBJECT_SET_MANAGER {
public:
    // A plain set that anybody may delete.
    class DCL_EXPORT DCL_TRANSIENT_OBJECT_SET : public DCL_OBJECT_SET {
    public:
        ~DCL_TRANSIENT_OBJECT_SET() override;

    private:
        friend class DCL_TRANSIENT_OBJECT_SET_MANAGER;
        explicit DCL_TRANSIENT_OBJECT_SET(const std::string& name);
    };

    ~DCL_TRANSIENT_OBJECT_SET_MANAGER() override;

    // A new, registered set "transient_<n>"; no number is used twice. Release it before the process destroys its
    // static objects, because the manager then deletes the sets it still has.
    static std::unique_ptr<DCL_TRANSIENT_OBJECT_SET> get_transient_set();

protected:
    DCL_TRANSIENT_OBJECT_SET_MANAGER();
};
