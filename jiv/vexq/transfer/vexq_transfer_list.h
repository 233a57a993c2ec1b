#pragma once

#include <QList>

// A list of records as the clipboard or a drag carries it.
template <typename ELEMENT>
class VEXQ_TRANSFER_LIST {
public:
    // Appends.
    void insert(const ELEMENT& element) { m_list.append(element); }
    const QList<ELEMENT>& get_list() const { return m_list; }
    void clear() { m_list.clear(); }

private:
    QList<ELEMENT> m_list;
};
