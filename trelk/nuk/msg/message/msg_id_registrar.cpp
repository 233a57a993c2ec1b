#include "trelk/nuk/msg/message/msg_id_registrar.h"

#include <unordered_map>
#include <utility>

namespace {

using TYPE_MAP = std::unordered_map<unsigned int, MSG_POST_TYPE>;

// Registrars are static objects of other libraries, so this state must need no constructor or destructor of its own.
constinit TYPE_MAP* types_by_id = nullptr;
constinit size_t live_registrars = 0;

void count_registrar() {
    if (live_registrars++ == 0) {
        types_by_id = new TYPE_MAP();
    }
}

}  // namespace

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(const unsigned int* ids, const MSG_POST_TYPE* types, size_t n) {
    count_registrar();
    for (size_t i = 0; i < n; ++i) {
        types_by_id->try_emplace(ids[i], types[i]);
    }
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(std::span<const MSG_ID_ENTRY> entries) {
    count_registrar();
    for (const MSG_ID_ENTRY& entry : entries) {
        types_by_id->try_emplace(entry.id, entry.type);
    }
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(std::initializer_list<MSG_ID_ENTRY> entries)
    : MSG_ID_REGISTRAR(std::span(entries.begin(), entries.end())) {}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() {
    if (--live_registrars == 0) {
        delete std::exchange(types_by_id, nullptr);
    }
}

MSG_POST_TYPE MSG_ID_REGISTRAR::get_type(unsigned int id) {
    return is_valid_id(id) ? types_by_id->at(id) : MSG_TYPE_DEBUG;
}

bool MSG_ID_REGISTRAR::is_valid_id(unsigned int id) {
    return types_by_id != nullptr && types_by_id->contains(id);
}
