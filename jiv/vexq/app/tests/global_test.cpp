#include <QRegularExpression>
#include <QTimer>

#include "jiv/vexq/app/vexq_global.h"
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

TEST(StlString, EndsAtTheFirstZero) {
    EXPECT_EQ(vexq_qstring_to_stl_string(QString("ab") + QChar(0) + "cd"), "ab");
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
