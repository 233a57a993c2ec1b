#include "trelk/nuk/msg/rules/msg_index.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"

namespace {

MSG_POST* create_warning(const MSG_CREATOR<unsigned>& plain, const MSG_CREATOR<unsigned, std::string>& with_source,
                         unsigned id, const char* source) {
    return (source != nullptr ? with_source(id, source) : plain(id)).release();
}

}  // namespace

std::atomic<MSG_INDEX*> MSG_INDEX::s_default_index = nullptr;

MSG_INDEX* MSG_INDEX::get_default_index() {
    if (MSG_INDEX* complete = s_default_index) {
        return complete;
    }
    // Reading posts debug messages, so the reading thread may come back here. It then gets the unfinished index.
    static std::recursive_mutex mutex;
    const std::scoped_lock lock(mutex);
    // Never destroyed: static objects may create messages in their destructors.
    static BRENVOX_NO_DESTRUCTOR<MSG_INDEX> index;
    static bool read = false;
    if (!std::exchange(read, true)) {
        index->build_index_from_file(get_default_index_file_location().c_str());
        s_default_index = index.get();
    }
    return index.get();
}

std::string MSG_INDEX::get_default_index_file_location() {
    return gen_get_common_data_fullpath() + "/misc/msg_index.xml";
}

bool MSG_INDEX::is_default_index_file_present() {
    return FIO_FILE_SYSTEM::exists(get_default_index_file_location());
}

uint64_t MSG_INDEX::get_record_count() {
    return m_map.size();
}

void MSG_INDEX::register_lookup_handler(MSG_SUPPRESSION_LOOKUP* handler) {
    m_lookup_handlers.push_back(handler);
}

void MSG_INDEX::suppress_globally(unsigned id, MSG_REPORT* report) {
    m_globally_suppressed.insert(id);
    if (report == nullptr) {
        return;
    }
    if (const std::unique_ptr<MSG_POST> warning{MSG_INDEX::warn_if_not_suppressible_globally(id, nullptr)}) {
        warning->set_report(report);
        warning->post();
    }
}

bool MSG_INDEX::is_suppressed_globally(unsigned id) {
    static const bool overridden = cfg_is_on("msg_override_message_disabling");
    if (overridden) {
        return false;
    }
    if (m_lookup_handlers.empty()) {
        return m_globally_suppressed.contains(id);
    }
    return std::any_of(m_lookup_handlers.rbegin(), m_lookup_handlers.rend(),
                       [id](MSG_SUPPRESSION_LOOKUP* handler) { return handler->is_suppressed(id); });
}

bool MSG_INDEX::can_be_disabled_by_instance(unsigned id) {
    const auto entry = m_map.find(id);
    return entry != m_map.end() && entry->second.name_based_suppression;
}

MSG_POST* MSG_INDEX::warn_if_not_suppressible_globally(unsigned id, const char* source) {
    const auto entry = m_map.find(id);
    if (entry == m_map.end()) {
        return create_warning(msg_create_WMSG_UNKNOWN_ID_FOR_MESSAGE_SUPPRESSION,
                              msg_create_WMSG_UNKNOWN_ID_FOR_MESSAGE_SUPPRESSION_WITH_SOURCE, id, source);
    }
    if (entry->second.kind == MSG_TYPE_ERROR) {
        return create_warning(msg_create_WMSG_INVALID_TYPE_FOR_MESSAGE_SUPPRESSION,
                              msg_create_WMSG_INVALID_TYPE_FOR_MESSAGE_SUPPRESSION_WITH_SOURCE, id, source);
    }
    return nullptr;
}

MSG_POST* MSG_INDEX::warn_if_not_suppressible_by_instance(unsigned id, const char* source) {
    if (MSG_POST* warning = warn_if_not_suppressible_globally(id, source)) {
        return warning;
    }
    const auto iter = m_map.find(id);
    MSG_CHECK(iter != m_map.end());
    if (iter->second.name_based_suppression) {
        return nullptr;
    }
    return create_warning(msg_create_WMSG_UNSUPPORTED_MESSAGE_FOR_INSTANCE_NAME_SUPPRESSION,
                          msg_create_WMSG_UNSUPPORTED_MESSAGE_FOR_INSTANCE_NAME_SUPPRESSION_WITH_SOURCE, id, source);
}
