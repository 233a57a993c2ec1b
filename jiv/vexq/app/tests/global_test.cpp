#include <QAction>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <random>
#include <vector>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/tests/awkward_texts.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"
#include "trelk/nuk/gen/text/gen_lexcmp.h"

TEST(StringCmp, OrdersNumbersByValueAndOtherTextsByTheirRuns) {
    const std::pair<const char*, const char*> ascending[] = {{"999", "1,000"}, {"-5", "3"},    {"0.25", ".5"},
                                                             {"9e-1", "+1"},   {"abc", "abd"}, {"file9", "file10"}};
    for (const auto& [first, second] : ascending) {
        EXPECT_LT(vexq_string_cmp(first, second), 0) << first;
        EXPECT_GT(vexq_string_cmp(second, first), 0) << first;
    }
    EXPECT_EQ(vexq_string_cmp("1e3", "1000"), 0);
}

TEST(StringCmp, TakesForANumberWhatTheGrammarDoes) {
    const QRegularExpression grammar(R"(^[-+]?[0-9]*(\,[0-9]+)*\.?[0-9]+([eE][-+]?[0-9]+)?$)");
    QStringList texts{""};
    for (int index = 0; texts[index].size() < 6; ++index) {
        for (const char next : {'1', ',', '.', 'e', '-'}) {
            texts << texts[index] + next;
        }
    }
    for (const QString& text : texts) {
        // A number equals its own value, however that is spelled.
        bool fits = false;
        const QString respelled = QString::asprintf("%+.17E", QString(text).remove(',').toDouble(&fits));
        EXPECT_EQ(vexq_string_cmp(text, respelled) == 0, fits && grammar.match(text).hasMatch()) << qPrintable(text);
    }
}

namespace {

// The rule for two cells, written out plainly: the grammar as a regular expression, and the values subtracted.
int by_the_rule(const QString& a, const QString& b) {
    static const QRegularExpression grammar(R"(^[-+]?[0-9]*(\,[0-9]+)*\.?[0-9]+([eE][-+]?[0-9]+)?$)");
    if (grammar.match(a).hasMatch() && grammar.match(b).hasMatch()) {
        const QString x = QString(a).remove(',');
        const QString y = QString(b).remove(',');
        bool x_fits = false;
        bool y_fits = false;
        const double x_value = x.toDouble(&x_fits);
        const double y_value = y.toDouble(&y_fits);
        if (x_fits && y_fits) {
            const double difference = y_value - x_value;
            return x == y ? 0 : difference > 0 ? -1 : difference < 0 ? 1 : 0;
        }
    }
    return gen_signed_lexcmp(a.toLocal8Bit().constData(), b.toLocal8Bit().constData());
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

const QStringList awkward_texts = brenvox_testing::awkward_texts();

}  // namespace

TEST(StringCmp, AgreesWithTheRuleOnEveryPairOfAwkwardTexts) {
    for (const QString& a : awkward_texts) {
        for (const QString& b : awkward_texts) {
            ASSERT_EQ(sign(vexq_string_cmp(a, b)), sign(by_the_rule(a, b))) << qPrintable(a) << " " << qPrintable(b);
        }
    }
}

TEST(StringSort, GivesTheOrderOfAStableSortByTheRule) {
    std::mt19937 random(7);
    std::vector<QString> texts(awkward_texts.begin(), awkward_texts.end());
    texts.insert(texts.end(), awkward_texts.begin(), awkward_texts.end());  // ties, kept in their order
    std::vector<QString> numbers{"1e3", "1,000", "1000", "1000.0", "999.5", "-2", "+2", "2.0", "0.5", ".5"};
    for (int round = 0; round < 20; ++round) {
        std::vector<QString>& input = round % 2 == 0 ? texts : numbers;
        std::ranges::shuffle(input, random);
        std::vector<QString> expected = input;
        std::ranges::stable_sort(expected, [](const QString& a, const QString& b) { return by_the_rule(a, b) < 0; });
        std::vector<QString> sorted = input;
        vexq_string_sort(sorted);
        ASSERT_EQ(sorted, expected) << "in round " << round;
    }
    QStringList list{"b10", "2", "b9", "1,50", "a"};
    vexq_string_sort(list);
    EXPECT_EQ(list, (QStringList{"a", "b9", "b10", "2", "1,50"}));  // a digit comes after other characters
}

TEST(StlString, EndsAtTheFirstZero) {
    EXPECT_EQ(vexq_qstring_to_stl_string(QString("ab") + QChar(0) + "cd"), "ab");
}

using SafeConnectWidgets = brenvox_testing::GUI_TEST;

TEST_F(SafeConnectWidgets, RepeatingAUniqueConnectionIsHarmless) {
    QAction sender;
    QAction receiver;
    receiver.setCheckable(true);
    for (int repeat = 0; repeat < 3; ++repeat) {
        vexq_safe_connect(&sender, SIGNAL(triggered()), &receiver, SLOT(toggle()), Qt::UniqueConnection, "", 0);
    }
    sender.trigger();
    EXPECT_TRUE(receiver.isChecked()) << "an even number of connections toggled it back";
    EXPECT_INTERNAL_ERROR(
        vexq_safe_connect(&sender, SIGNAL(triggered()), &receiver, SLOT(tgogle()), Qt::UniqueConnection, "", 0),
        "SLOT signature is invalid");
    vexq_safe_connect(&sender, SIGNAL(triggered()), &receiver, SLOT(toggle()), Qt::AutoConnection, "", 0);
    sender.trigger();
    EXPECT_TRUE(receiver.isChecked()) << "a plain connection still adds one";
}

TEST(SafeConnect, ExplainsAFailure) {
    const QTimer timer;
    EXPECT_INTERNAL_ERROR(vexq_safe_connect(&timer, SIGNAL(timeout()), &timer, SLOT(stpo())),
                          "Error connecting SIGNAL QTimer::2timeout() to SLOT QTimer::1stpo()\n"
                          "\tQMetaObject::checkConnectArgs() returns true\n"
                          "\tSIGNAL signature is valid and maps to QTimer::timeout()\n"
                          "\tSLOT signature is invalid and maps to QTimer::\n\tConnect location: : 0");
    EXPECT_INTERNAL_ERROR(vexq_safe_connect(&timer, SIGNAL(timeout()), nullptr, SLOT(stop()), {}, "a.cpp", 7),
                          "The receiver pointer is NULL!\n\tConnect location: a.cpp: 7");
}
