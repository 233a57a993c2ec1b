#pragma once

// The one-byte answer of a switch query. Use it wherever a bool is wanted.
class VYSTRA_BOOL {
public:
    constexpr VYSTRA_BOOL(bool value) : m_value(value) {}
    constexpr operator bool() const { return m_value; }

private:
    bool m_value;
};
