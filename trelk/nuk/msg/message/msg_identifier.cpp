#include "trelk/nuk/msg/message/msg_identifier.h"

#include <cstring>
#include <utility>

MSG_IDENTIFIER::MSG_IDENTIFIER(const char* text) {
    set_string(text);
}

MSG_IDENTIFIER::MSG_IDENTIFIER(const std::string& text) {
    set_string(text);
}

MSG_IDENTIFIER::MSG_IDENTIFIER(const MSG_IDENTIFIER& other) {
    set_string(other.m_string);
}

MSG_IDENTIFIER& MSG_IDENTIFIER::operator=(const MSG_IDENTIFIER& other) {
    set_string(other.m_string);
    return *this;
}

MSG_IDENTIFIER::~MSG_IDENTIFIER() {
    delete[] m_string;
}

void MSG_IDENTIFIER::set_string(const char* text) {
    set_string_with_size(text, text != nullptr ? std::strlen(text) : 0);
}

void MSG_IDENTIFIER::set_string(const std::string& text) {
    set_string_with_size(text.data(), text.size());
}

void MSG_IDENTIFIER::set_string_with_size(const char* text, size_t size) {
    if (text == nullptr || size == 0) {
        set_string_no_copy(nullptr);
        return;
    }
    const size_t length = strnlen(text, size);
    char* block = this->size() == size ? m_string : new char[length + 1];
    std::memmove(block, text, length);
    block[length] = '\0';
    set_string_no_copy(block);
}

void MSG_IDENTIFIER::set_string_no_copy(const char* text) {
    if (text != m_string) {
        delete[] std::exchange(m_string, const_cast<char*>(text));
    }
}

size_t MSG_IDENTIFIER::size() const {
    return std::strlen(get_string());
}

int MSG_IDENTIFIER::compare_string(const char* text) const {
    return std::strcmp(get_string(), text != nullptr ? text : "");
}
