#pragma once

#include <boost/optional/optional.hpp>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/error/dcl_result.h"
#include "tov/dcl/identifier/dcl_string_id.h"
#include "tov/dcl/value/dcl_value_sys.h"
#include "trelk/nuk/ktl/ktl_hash_set_lite.h"

class DCL_OBJECT_SET_MANAGER;
class DCL_PROP_NAME;

// A named, unordered set of object identifiers, and the base of every kind of set. A manager creates and owns it.
// Not thread-safe. The hooks run inside the operation that causes them, and what they throw passes through it.
class DCL_EXPORT DCL_OBJECT_SET {
public:
    enum CHANGE_REASON { CLEARED, ADDED, REMOVED };
    using const_iterator = KTL_HASH_SET_LITE_CONST_ITERATOR<DCL_STRING_ID>;

    DCL_OBJECT_SET(const DCL_OBJECT_SET&) = delete;
    DCL_OBJECT_SET& operator=(const DCL_OBJECT_SET&) = delete;

    // The registered set that get_string_id() gave this identifier for, or null.
    static DCL_OBJECT_SET* find(const DCL_STRING_ID& id);

    const std::string& get_name() const { return m_name; }
    // Null while the set is not registered.
    DCL_OBJECT_SET_MANAGER* get_manager() const { return m_manager; }

    const_iterator begin() const { return m_objects.begin(); }
    const_iterator end() const { return m_objects.end(); }

    // Notifies even when the set was empty, and does not call pre_remove().
    virtual void clear();
    virtual bool is_empty() const;
    virtual std::size_t size() const;

    // add() of a member and remove() of a stranger return false and call no hook.
    virtual bool add(const DCL_STRING_ID& id);
    virtual bool contains(const DCL_STRING_ID& id) const;
    virtual bool remove(const DCL_STRING_ID& id);
    virtual bool same_elements(const DCL_OBJECT_SET& other) const;

    // No value, and false, for an unknown property. A plain set has none.
    virtual boost::optional<DCL_VALUE> get_prop(const DCL_PROP_NAME& name) const;
    virtual bool set_prop(const DCL_PROP_NAME& name, const DCL_VALUE& value);

    // "object_set::<manager>::<name>"; empty without a manager.
    virtual DCL_STRING_ID get_string_id() const;

    // Writes the set's keys into a JSON object or null. Fails without a manager.
    virtual DCL_RESULT<void> save(nlohmann::json& record) const;
    // Adds the record's objects to the members, with one notification for all new ones. Fails without a manager.
    virtual DCL_RESULT<void> restore(const nlohmann::json& record);

protected:
    explicit DCL_OBJECT_SET(const std::string& name);
    // Leaves the manager, and calls no hook.
    virtual ~DCL_OBJECT_SET();

    // Called just before the object joins or leaves.
    virtual void pre_add(const DCL_STRING_ID& id);
    virtual void pre_remove(const DCL_STRING_ID& id);
    // Called after a change, with the objects that joined or left.
    virtual void notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids);

private:
    friend class DCL_OBJECT_SET_MANAGER;

    bool set_manager(DCL_OBJECT_SET_MANAGER* manager);
    void add_all(std::vector<DCL_STRING_ID> ids);

    std::string m_name;
    DCL_OBJECT_SET_MANAGER* m_manager = nullptr;
    KTL_HASH_SET_LITE<DCL_STRING_ID> m_objects;
};
