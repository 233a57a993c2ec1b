#include "jiv/vexq/internal/vexq_text_key.h"

#include <QStringView>
#include <utility>

#include "jiv/vexq/app/vexq_global.h"
#include "trelk/nuk/gen/text/gen_lexcmp.h"

namespace {

// Recognises [-+]?[0-9]*(,[0-9]+)*\.?[0-9]+([eE][-+]?[0-9]+)? by hand, as it runs inside sorts.
class NUMBER_SCANNER {
public:
    explicit NUMBER_SCANNER(QStringView text) : m_rest(text) {}

    bool is_number() {
        skip_either('-', '+');
        qsizetype last_digits = skip_digits();
        qsizetype needed = 1;
        while (skip(',')) {
            last_digits = skip_digits();
            if (last_digits == 0) {
                return false;
            }
            needed = 2;  // one for the group, and the one with which every number ends
        }
        if (skip('.') ? skip_digits() == 0 : last_digits < needed) {
            return false;
        }
        if (skip_either('e', 'E')) {
            skip_either('-', '+');
            return skip_digits() > 0 && m_rest.empty();
        }
        return m_rest.empty();
    }

private:
    bool skip(char character) {
        const bool found = m_rest.startsWith(QLatin1Char(character));
        m_rest = m_rest.mid(found ? 1 : 0);
        return found;
    }

    bool skip_either(char first, char second) { return skip(first) || skip(second); }

    qsizetype skip_digits() {
        qsizetype count = 0;
        while (count < m_rest.size() && m_rest[count] >= u'0' && m_rest[count] <= u'9') {
            ++count;
        }
        m_rest = m_rest.mid(count);
        return count;
    }

    QStringView m_rest;
};

std::optional<double> number_in(const QString& text) {
    if (!NUMBER_SCANNER(text).is_number()) {
        return std::nullopt;
    }
    bool converted = false;
    const double value =
        text.contains(',') ? QString(text).remove(',').toDouble(&converted) : text.toDouble(&converted);
    return converted ? std::optional(value) : std::nullopt;
}

}  // namespace

VEXQ_TEXT_KEY::VEXQ_TEXT_KEY(QString text) : m_text(std::move(text)), m_number(number_in(m_text)) {}

int VEXQ_TEXT_KEY::compare(const VEXQ_TEXT_KEY& other) const {
    if (m_number.has_value() && other.m_number.has_value()) {
        return vexq_number_cmp(*m_number, *other.m_number);
    }
    return gen_signed_lexcmp(local_text(), other.local_text());
}

const std::string& VEXQ_TEXT_KEY::local_text() const {
    if (!m_local_text.has_value()) {
        m_local_text = vexq_qstring_to_stl_string(m_text);
    }
    return *m_local_text;
}
