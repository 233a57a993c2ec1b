// The order of vexq_string_cmp, for sorts that compare each text many times.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

// A text as vexq_string_cmp reads it, read once: its value when it is a number, and its 8-bit form, made when a
// comparison with a text that is not a number first needs it. A sort that keeps one key per text gives the order of
// vexq_string_cmp without reading both texts at each comparison.
// A key makes its 8-bit form on first use, so one key serves one thread at a time.
class VEXQ_TEXT_KEY {
public:
    explicit VEXQ_TEXT_KEY(QString text);

    // What vexq_string_cmp answers for the two texts.
    int compare(const VEXQ_TEXT_KEY& other) const;

    // The value, when the text is a number.
    const std::optional<double>& number() const { return m_number; }

    // Gives the text back; the key then serves no more comparisons.
    QString take_text() { return std::move(m_text); }

private:
    const std::string& local_text() const;

    QString m_text;
    std::optional<double> m_number;
    mutable std::optional<std::string> m_local_text;
};

// Compares the values of two texts that are numbers: equal texts have equal values, so the values alone decide.
inline int vexq_number_cmp(double a, double b) {
    return (a > b) - (a < b);
}
