#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_large_table.h"
#include "trelk/nuk/pdb/pdb_object.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

struct PDB_CLASS_ENTRY;

struct PDB_SHARED_OBJECT {
    void* address;  // of the complete object
    PDB_CLASS_ENTRY* dynamic_class;
};

// A shared object as a queue keeps it: the address of the complete object in the low 48 bits and the index of its class
// in the high 16. Half the size of a pointer pair keeps more of a large queue in the caches, and a reader looks an
// object up in it at every repeated reference.
class PDB_QUEUED_OBJECT {
public:
    PDB_QUEUED_OBJECT(void* address, uint16_t class_index)
        : m_word((reinterpret_cast<uintptr_t>(address) & ADDRESS_MASK) | uint64_t{class_index} << ADDRESS_BITS) {}

    // An address that does not fit in 48 bits comes back changed.
    void* address() const { return reinterpret_cast<void*>(static_cast<intptr_t>(m_word << CLASS_BITS) >> CLASS_BITS); }
    uint16_t class_index() const { return static_cast<uint16_t>(m_word >> ADDRESS_BITS); }

private:
    static constexpr int ADDRESS_BITS = 48;
    static constexpr int CLASS_BITS = 64 - ADDRESS_BITS;
    static constexpr uint64_t ADDRESS_MASK = (uint64_t{1} << ADDRESS_BITS) - 1;

    uint64_t m_word;
};

// What one segment knows about one class.
struct PDB_CLASS_ENTRY {
    const PDB_THUNK_INFO* record = nullptr;
    PDB_CLASS_ENTRY* root = nullptr;
    uint16_t index = 0;  // the class's number in the file
    uint32_t number_of_instances = 0;
    std::unique_ptr<PDB_USER_CLASS_INFO_BASE> user_info;

    // For a root class: the shared objects of its hierarchy. An object's id is its place here, counted from 1.
    std::vector<PDB_QUEUED_OBJECT, PDB_LARGE_TABLE_ALLOCATOR<PDB_QUEUED_OBJECT>> objects;
    uint32_t object_count = 0;
    uint32_t transferred_count = 0;
    uint32_t last_repeated_id = 0;
    bool is_pending = false;
    // For a reader's root class: the class of all its shared objects while they are of one class, else null.
    PDB_CLASS_ENTRY* only_class = nullptr;
    bool has_several_classes = false;

    // For a reader: the bound on ids that the file states, and the last class found to be a base at offset 0.
    uint32_t ptr_table_size = 0;
    const PDB_THUNK_INFO* known_first_base = nullptr;
};

// The classes that a segment has met, and the queues that put its shared objects in the same order for the writer and
// the reader.
class PDB_CLASS_TABLE {
public:
    PDB_CLASS_TABLE() : m_by_class_id(PDB_THUNK_INFO::s_number_of_classes + 1) {}

    uint16_t size() const { return static_cast<uint16_t>(m_entries.size()); }
    // The index counts from 1.
    PDB_CLASS_ENTRY& at(uint16_t index) { return *m_entries[index - 1]; }
    PDB_CLASS_ENTRY* find(const PDB_THUNK_INFO& record) { return m_by_class_id[record.m_class_id]; }

    // A class that is new takes the next index, and then its root does.
    PDB_CLASS_ENTRY& meet(const PDB_THUNK_INFO& record) {
        PDB_CLASS_ENTRY* const entry = find(record);
        return entry != nullptr ? *entry : add(record);
    }

    // Queues an object in its hierarchy and returns its id.
    uint32_t enqueue(void* address, PDB_CLASS_ENTRY& dynamic_class) {
        PDB_CLASS_ENTRY& root = *dynamic_class.root;
        if (!root.is_pending) {
            root.is_pending = true;
            m_pending.push_back(&root);
        }
        const PDB_QUEUED_OBJECT& queued = root.objects.emplace_back(address, dynamic_class.index);
        PDB_CHECK_TEXT(queued.address() == address, "Object address beyond 48 bits");
        return ++root.object_count;
    }

    // The id counts from 1 and must not exceed the root's object count.
    PDB_SHARED_OBJECT object(const PDB_CLASS_ENTRY& root, uint32_t id) { return unpacked(root.objects[id - 1]); }
    // The same where the class is known: the class index in the queue is not looked at, so nothing that follows
    // waits for the queue's entry to arrive from memory.
    PDB_SHARED_OBJECT object(const PDB_CLASS_ENTRY& root, uint32_t id, PDB_CLASS_ENTRY& dynamic_class) {
        return {root.objects[id - 1].address(), &dynamic_class};
    }

    // Hands over every queued object, those queued meanwhile included. The hierarchy that became pending last goes
    // first, and is emptied before the next. Before a queue is taken for empty, `settle` queues what transfers have
    // left for later, so that the order is that of queueing at once.
    template <class TRANSFER, class SETTLE>
    void drain(TRANSFER transfer, SETTLE settle) {
        settle();
        while (!m_pending.empty()) {
            PDB_CLASS_ENTRY& root = *m_pending.back();
            m_pending.pop_back();
            root.is_pending = false;
            for (;;) {
                while (root.transferred_count < root.object_count) {
                    transfer(unpacked(root.objects[root.transferred_count++]));  // the queue may move
                }
                settle();
                if (root.transferred_count == root.object_count) {
                    break;
                }
            }
        }
    }

private:
    PDB_CLASS_ENTRY& add(const PDB_THUNK_INFO& record);
    PDB_SHARED_OBJECT unpacked(PDB_QUEUED_OBJECT queued) { return {queued.address(), &at(queued.class_index())}; }

    std::vector<std::unique_ptr<PDB_CLASS_ENTRY>> m_entries;
    std::vector<PDB_CLASS_ENTRY*> m_by_class_id;
    std::vector<PDB_CLASS_ENTRY*> m_pending;
};
