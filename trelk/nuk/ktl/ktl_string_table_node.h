#pragma once

// A node of a doubly linked list of texts. It owns neither its text nor its neighbours.
class KTL_STRING_TABLE_NODE {
public:
    explicit KTL_STRING_TABLE_NODE(const char* text) : m_text(text) {}

    const char* value() const { return m_text; }
    KTL_STRING_TABLE_NODE* next() const { return m_next; }
    KTL_STRING_TABLE_NODE* previous() const { return m_previous; }

    void set_next(KTL_STRING_TABLE_NODE* node) { m_next = node; }
    void set_previous(KTL_STRING_TABLE_NODE* node) { m_previous = node; }

private:
    const char* m_text;
    KTL_STRING_TABLE_NODE* m_next = nullptr;
    KTL_STRING_TABLE_NODE* m_previous = nullptr;
};
