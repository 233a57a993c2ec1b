#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tov/dcl/set/dcl_object_set.h"
#include "tov/dcl/set/internal/dcl_set_record.h"

// What the highlight manager and the colour manager do alike. Both befriend it, and so do their sets.
template <class MANAGER, class SET>
class DCL_COLORED_SETS {
public:
    // Fires nothing.
    static SET* create(const std::string& name) {
        MANAGER& manager = *MANAGER::get();
        if (!name.empty() && !manager.find_object_set(name)) {
            return static_cast<SET*>(manager.create_object_set(name, MANAGER::factory));
        }
        const std::string prefix = name.empty() ? std::string(MANAGER::NAME) + "_set" : name;
        return static_cast<SET*>(manager.create_object_set_with_prefix(prefix, MANAGER::factory));
    }

    static void destroy(SET& set) {
        MANAGER& manager = *MANAGER::get();
        manager.m_observers.set_destroying(&set);
        set.clear();
        manager.remove_object_set(&set);
        delete &set;
    }

    // Goes by a copy of the names, so that the action, and the observers it calls, may create and destroy sets.
    template <class ACTION>
    static void for_each(ACTION action) {
        std::vector<std::string> names;
        for (const DCL_OBJECT_SET& set : MANAGER::get()->object_set_iter()) {
            names.push_back(set.get_name());
        }
        for (const std::string& name : names) {
            if (SET* set = MANAGER::find_set(name)) {
                action(*set);
            }
        }
    }

    static void destroy_all() {
        while (!MANAGER::get()->is_empty()) {
            for_each(destroy);
        }
    }

    static DCL_RESULT<void> save(nlohmann::json& document) {
        for (const DCL_OBJECT_SET& set : MANAGER::get()->object_set_iter()) {
            nlohmann::json record;
            if (auto saved = set.save(record); !saved) {
                return saved;
            }
            document.push_back(std::move(record));
        }
        return dcl_success();
    }

    static DCL_RESULT<void> restore(const nlohmann::json& document) {
        return dcl_catch_as_error(std::string("Cannot restore ") + MANAGER::NAME + " set because ", [&] {
            for (const nlohmann::json& record : document) {
                if (record.at(DCL_MANAGER_KEY).get<std::string>() != MANAGER::NAME) {
                    continue;
                }
                SET* set = MANAGER::create_set(record.at(DCL_NAME_KEY).get<std::string>());
                if (auto restored = set->restore(record); !restored) {
                    return restored;
                }
            }
            return dcl_success();
        });
    }
};
