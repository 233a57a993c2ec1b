#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"

class MSG_POST;
class MSG_REPORT;

// Takes over the question of MSG_INDEX::is_suppressed_globally. It is asked on every thread that creates messages.
class MSG_EXPORT MSG_SUPPRESSION_LOOKUP {
public:
    virtual ~MSG_SUPPRESSION_LOOKUP() = default;

    virtual bool is_suppressed(unsigned id) = 0;
};

// Knows the type of each of the product's message ids, and which ids the user has switched off. A warning or info
// whose id is suppressed in the default index is created as a null message.
//
// Any thread may ask. Change an index while no other thread uses it.
class MSG_EXPORT MSG_INDEX {
public:
    struct ENTRY {
        MSG_POST_TYPE kind;  // error, info or warning
        bool name_based_suppression;
    };
    using ENTRY_MAP = std::map<unsigned, ENTRY>;

    virtual ~MSG_INDEX() = default;

    // Read from the default file at the first call, and empty when the installation has none.
    static MSG_INDEX* get_default_index();
    static std::string get_default_index_file_location();
    static bool is_default_index_file_present();

    // Adds the file's entries; the first entry of an id wins. A missing file adds none, and one that breaks the
    // installation's schema is an internal error.
    virtual void build_index_from_file(const char* file);

    // Unless the report is null, it is warned when the id is unknown or that of an error.
    virtual void suppress_globally(unsigned id, MSG_REPORT* report);

    // Always false with the INI switch "msg_override_message_disabling". Once a lookup handler is registered, only the
    // handlers decide.
    virtual bool is_suppressed_globally(unsigned id);

    virtual bool can_be_disabled_by_instance(unsigned id);

    // Null when the suppression would work; otherwise a warning that the caller posts and deletes. `source`, which may
    // be null, tells the user where the suppression was asked for.
    [[nodiscard]] virtual MSG_POST* warn_if_not_suppressible_globally(unsigned id, const char* source);
    [[nodiscard]] virtual MSG_POST* warn_if_not_suppressible_by_instance(unsigned id, const char* source);

    virtual uint64_t get_record_count();

    // The handler is not owned and cannot be removed. The last one registered is asked first.
    void register_lookup_handler(MSG_SUPPRESSION_LOOKUP* handler);

private:
    static std::atomic<MSG_INDEX*> s_default_index;

    ENTRY_MAP m_map;
    std::set<unsigned> m_globally_suppressed;
    std::vector<MSG_SUPPRESSION_LOOKUP*> m_lookup_handlers;
};
