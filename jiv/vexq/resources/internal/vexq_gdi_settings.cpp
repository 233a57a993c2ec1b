#include "jiv/vexq/resources/internal/vexq_gdi_settings.h"

#include <QMetaEnum>
#include <QStringList>
#include <limits>

#include "trelk/nuk/tst/tst_main.h"

namespace {

constexpr int LONGEST_TEXT = 1000;
constexpr int PEN_WORDS = 6;
constexpr int FONT_WORDS = 10;

// Hands out the words of a text in turn and remembers whether each was what it was taken for.
class WORD_READER {
public:
    explicit WORD_READER(const QString& text) : m_words(text.simplified().split(' ')) {}

    int size() const { return m_words.size(); }
    bool all_valid() const { return m_all_valid; }

    QString word() { return m_words.value(m_next++); }

    int number(int minimum = std::numeric_limits<int>::min()) {
        bool is_number = false;
        const int value = word().toInt(&is_number);
        m_all_valid &= is_number && value >= minimum;
        return value;
    }

    bool flag() { return number() == 1; }

    // Qt lists an enumeration's bit mask among its values, so the last real value is given.
    template <typename ENUM>
    ENUM enumerator(ENUM last) {
        const int value = number();
        const bool is_known = value <= last && QMetaEnum::fromType<ENUM>().valueToKey(value) != nullptr;
        m_all_valid &= is_known;
        return is_known ? static_cast<ENUM>(value) : last;
    }

private:
    QStringList m_words;
    int m_next = 0;
    bool m_all_valid = true;
};

template <typename... NUMBERS>
QString join_numbers(NUMBERS... numbers) {
    return QStringList{QString::number(static_cast<qint64>(numbers))...}.join(' ');
}

}  // namespace

VEXQ_GDI_SETTINGS_READER::VEXQ_GDI_SETTINGS_READER(const VEXQ_GDI_VERSION& version)
    : m_version_matches(m_key.value(version.name).toInt() == version.number) {}

QString VEXQ_GDI_SETTINGS_READER::read(const QString& name) {
    if (!m_version_matches || tst_is_regtest_mode()) {
        return {};
    }
    const QString text = m_key.value(name).toString();
    return text.size() <= LONGEST_TEXT ? text : QString();
}

std::optional<VEXQ_STORED_PEN> VEXQ_STORED_PEN::parse(const QString& text) {
    WORD_READER words(text);
    if (words.size() != PEN_WORDS) {
        return std::nullopt;
    }
    const VEXQ_STORED_PEN pen{.color_name = words.word(),
                              .attributes = {.style = words.enumerator(Qt::CustomDashLine),
                                             .cap = words.enumerator(Qt::RoundCap),
                                             .join = words.enumerator(Qt::SvgMiterJoin),
                                             .width = words.number(0),
                                             .color = {}}};
    return words.all_valid() ? std::optional(pen) : std::nullopt;
}

QString VEXQ_STORED_PEN::to_text() const {
    const auto& [style, cap, join, width, color] = attributes;
    return color_name + ' ' + join_numbers(style, cap, join, width, color.rgb());
}

std::optional<VEXQ_STORED_FONT> VEXQ_STORED_FONT::parse(const QString& text) {
    WORD_READER words(text.section(',', 0, 0));
    const QString family = text.section(',', 1, 1).trimmed();
    if (words.size() < FONT_WORDS || family.isEmpty()) {
        return std::nullopt;
    }
    const VEXQ_STORED_FONT font{.can_change = words.number() != 0,
                                .text_color_name = words.word(),
                                .background_color_name = words.word(),
                                .attributes = {.point_size = words.number(1),
                                               .bold = words.flag(),
                                               .italic = words.flag(),
                                               .underline = words.flag(),
                                               .strike_out = words.flag(),
                                               .fixed_pitch = words.flag(),
                                               .style_hint = words.enumerator(QFont::Fantasy),
                                               .family = family}};
    return words.all_valid() ? std::optional(font) : std::nullopt;
}

QString VEXQ_STORED_FONT::to_text() const {
    const auto& [points, bold, italic, underline, strike_out, fixed_pitch, hint, family] = attributes;
    return QStringLiteral("%1 %2 %3 %4, %5")
        .arg(join_numbers(can_change), text_color_name, background_color_name,
             join_numbers(points, bold, italic, underline, strike_out, fixed_pitch, hint), family);
}
