#include "trelk/nuk/msg/message/msg_id_registrar.h"

#include <utility>

constinit MSG_ID_REGISTRAR::TYPE_MAP* MSG_ID_REGISTRAR::m_type_map = nullptr;
constinit size_t MSG_ID_REGISTRAR::m_count = 0;

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR() {
    if (m_count++ == 0) {
        m_type_map = new TYPE_MAP();
    }
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(const unsigned int* ids, const MSG_POST_TYPE* types, size_t n) : MSG_ID_REGISTRAR() {
    for (size_t i = 0; i < n; ++i) {
        m_type_map->try_emplace(ids[i], types[i]);
    }
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(std::span<const MSG_ID_ENTRY> entries) : MSG_ID_REGISTRAR() {
    for (const MSG_ID_ENTRY& entry : entries) {
        m_type_map->try_emplace(entry.id, entry.type);
    }
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(std::initializer_list<MSG_ID_ENTRY> entries)
    : MSG_ID_REGISTRAR(std::span(entries.begin(), entries.end())) {}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() {
    if (--m_count == 0) {
        delete std::exchange(m_type_map, nullptr);
    }
}

MSG_POST_TYPE MSG_ID_REGISTRAR::get_type(unsigned int id) {
    return is_valid_id(id) ? m_type_map->at(id) : MSG_TYPE_DEBUG;
}

bool MSG_ID_REGISTRAR::is_valid_id(unsigned int id) {
    return m_type_map != nullptr && m_type_map->contains(id);
}
