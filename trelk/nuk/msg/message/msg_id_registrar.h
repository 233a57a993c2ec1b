#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <unordered_map>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"

struct MSG_ID_ENTRY {
    unsigned int id;
    MSG_POST_TYPE type;
};

// Makes a library's message ids known to the process. Each library has one static object; see msg_creator.h.
//
// The first registration of an id decides its type, and all ids stay until the last registrar is destroyed.
// There is no lock: registrars come and go while libraries load and unload; in between any thread may ask.
class MSG_EXPORT MSG_ID_REGISTRAR {
public:
    MSG_ID_REGISTRAR(const unsigned int* ids, const MSG_POST_TYPE* types, size_t n);
    explicit MSG_ID_REGISTRAR(std::span<const MSG_ID_ENTRY> entries);
    MSG_ID_REGISTRAR(std::initializer_list<MSG_ID_ENTRY> entries);
    MSG_ID_REGISTRAR(const MSG_ID_REGISTRAR&) = delete;
    MSG_ID_REGISTRAR& operator=(const MSG_ID_REGISTRAR&) { return *this; }
    ~MSG_ID_REGISTRAR();

    // MSG_TYPE_DEBUG for an id that nobody registered.
    static MSG_POST_TYPE get_type(unsigned int id);
    static bool is_valid_id(unsigned int id);

private:
    using TYPE_MAP = std::unordered_map<unsigned int, MSG_POST_TYPE>;

    MSG_ID_REGISTRAR();

    // Registrars are static objects themselves, so their state must need no constructor or destructor of its own.
    static TYPE_MAP* m_type_map;  // owned; null while no registrar lives
    static size_t m_count;
};
