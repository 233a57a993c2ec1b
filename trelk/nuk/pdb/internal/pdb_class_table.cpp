#include "trelk/nuk/pdb/internal/pdb_class_table.h"

#include "trelk/nuk/pdb/internal/pdb_check.h"

PDB_CLASS_ENTRY& PDB_CLASS_TABLE::add(const PDB_THUNK_INFO& record) {
    PDB_CHECK(m_entries.size() < UINT16_MAX);
    PDB_CLASS_ENTRY& entry = *m_entries.emplace_back(std::make_unique<PDB_CLASS_ENTRY>());
    entry.record = &record;
    entry.index = size();
    m_by_class_id[record.m_class_id] = &entry;
    entry.root = &meet(*record.m_root);
    return entry;
}
