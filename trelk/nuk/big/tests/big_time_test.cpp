#include "trelk/nuk/big/big_time.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <random>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/big/big_frequency.h"
#include "trelk/nuk/big/big_util.h"
#include "trelk/nuk/big/tests/python_cases.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"

namespace {

using enum BIG_TIME::TIME_UNIT;

BIG_TIME read(const std::string& text) {
    return {text, false};
}

TEST(BigTime, TextsAgreeWithPythonAndReadBackFromTheirRawForm) {
    for (const auto& row : python_cases("times")) {
        BIG_TIME time;
        const bool legal = time.set_time(row[0], false);
        EXPECT_EQ(legal ? std::to_string(time.get_time_value()) : "none", row[1]) << row[0];
        const BIG_TIME again = read(time.to_raw_string());
        EXPECT_EQ(again.get_time_value(), time.get_time_value()) << time.to_raw_string();
        EXPECT_EQ(again.get_time_unit(), time.get_time_unit());
    }
}

// The ends of the range read back from their raw form too; one step beyond either is refused.
TEST(BigTime, TheExtremesReadBackFromTheirRawForm) {
    for (const int64_t value : {INT64_MIN, INT64_MAX, INT64_MIN + 1}) {
        const BIG_TIME time(value, PS);
        const BIG_TIME again = read(time.to_raw_string());
        EXPECT_EQ(again.get_time_value(), value) << time.to_raw_string();
        EXPECT_EQ(again.get_time_unit(), PS);
    }
    EXPECT_EQ(BIG_TIME(INT64_MIN, PS).to_raw_string(), "-9223372036854775808 ps");
    BIG_TIME time;
    EXPECT_FALSE(time.set_time("-9223372036854775809 ps", false));
    EXPECT_FALSE(time.set_time("9223372036854775808 ps", false));
}

TEST(BigTime, TellsBadNumbersFromBadUnits) {
    const std::pair<const char*, int> cases[] = {{" 10  NS ", 0},
                                                 {"0 MHz", 0},
                                                 {"9223372036854775807", 0},
                                                 {"9223372036854775808", 1},
                                                 {"ns", 1},
                                                 {"5..1 ns", 1},
                                                 {"+. ns", 1},
                                                 {"5- ns", 1},
                                                 {"-5 MHz", 1},
                                                 {"5 xs", 2},
                                                 {"1e3 ns", 2},
                                                 {"5 ns ps", 2}};
    for (const auto& [text, status] : cases) {
        EXPECT_EQ(BIG_TIME::is_legal(text), status) << text;
    }
}

TEST(BigTime, NoTextEndsTheProcess) {
    const std::string alphabet = std::string("0019..-+ \tfnsHz\xFF") + '\0';
    std::mt19937 random(1);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 8, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        BIG_TIME time;
        EXPECT_EQ(time.set_time(text, true), BIG_TIME::is_legal(text) == BIG_TIME::LEGAL);
        BIG_TIME::will_value_be_truncated(text.c_str(), text);
    }
}

TEST(BigTime, ReportsCutDigitsAndIllegalInput) {
    static std::string posted;
    err_set_post_enumerated_msg_func([](MSG_ENUMERATED_POST_MSG message, const char* first, const char* second) {
        posted = std::to_string(message) + '|' + first + '|' + (second != nullptr ? second : "");
    });
    const std::pair<const char*, const char*> cases[] = {{"1.23456 ns", "2|1.23456 ns|1.234 ns"},
                                                         {"1500fs", "2|1500 fs|1000 fs"},
                                                         {"999 fs", "2|999 fs|0 fs"},
                                                         {"-0.0001 ns", "2|-0.0001 ns|-0.000 ns"},
                                                         {"5 xs", "1|5xs|"},
                                                         {"-5 mhz", "1|-5MHz|"},
                                                         {"1.5000 ns", ""}};
    for (const auto& [text, message] : cases) {
        posted.clear();
        read(text);
        EXPECT_EQ(posted, "");
        BIG_TIME() = text;
        EXPECT_EQ(posted, message);

        std::string rest;
        EXPECT_EQ(BIG_TIME::will_value_be_truncated(text, rest), *message == '2');
        EXPECT_EQ(rest, *message == '2' ? posted.substr(posted.rfind('|') + 1) : text);
    }
}

TEST(BigTime, FormatsInAnyUnit) {
    EXPECT_EQ(read("1500 ps").to_string(3), "1.5 ns");
    EXPECT_EQ(read("1999 ps").to_string(2), "2.0 ns");
    EXPECT_EQ(read("-9000 s").to_string(0), "-9000.0 s");
    EXPECT_EQ(read("5").to_string(2), "5 ps");
    EXPECT_EQ(read("5").to_raw_string(), "5 ");
    EXPECT_EQ(read("-15 ps").to_string(NS, 3, false), "-0.015 ns");
    EXPECT_EQ(read("1 ps").to_string(FS, 2, true), "1000 fs");
    EXPECT_EQ(read("100 MHz").to_string(NS, 3, true), "10.0 ns");
    EXPECT_EQ(read("10 ns").to_string(MHZ, 0, true), "100 MHz");
    EXPECT_EQ(read("0 MHz").to_string(NS, 3, true), "INF ns");
    EXPECT_INTERNAL_ERROR(read("1").to_string(MAX_TIME_UNIT, 1, true), "unit < MAX_TIME_UNIT");
}

TEST(BigTime, ComputesOnStoredNumbers) {
    EXPECT_EQ((BIG_TIME(1, NS) + BIG_TIME(1500, FS)).to_raw_string(), "1001000 fs");
    EXPECT_EQ((-BIG_TIME(5, "ns")).to_raw_string(), "-5000 ");
    EXPECT_EQ((BIG_TIME(7, PS) %= 4).to_raw_string(), "3 ");
    EXPECT_EQ(BIG_TIME(INT64_MIN) % BIG_TIME(-1), 0);
    EXPECT_EQ(BIG_TIME(-9223372, S).get_time_value(), -9223372'000'000'000'000);
    EXPECT_INTERNAL_ERROR(BIG_TIME(9223373, S), "Overflow");
    EXPECT_INTERNAL_ERROR(BIG_TIME(INT64_MIN) / -1, "Overflow");
    EXPECT_INTERNAL_ERROR(BIG_TIME(1) / BIG_TIME(), "Division by Zero");
    EXPECT_INTERNAL_ERROR(BIG_TIME(0, GBPS), "Wrong concept: 0 MHz!");
}

TEST(BigTime, MixesCategoriesLooselyByDefault) {
    EXPECT_FALSE(read("5 ns") == read("5000 Hz"));
    EXPECT_TRUE(read("5 Hz") == read("5 bps"));
    EXPECT_TRUE(read("7 Hz") < read("5 ns"));

    BIG_TIME frequency(5, MHZ);
    frequency.set_time_unit(KHZ);
    EXPECT_EQ(frequency.get_time_unit(), MHZ);
}

// The switches are read at the first comparison or conversion of the process.
TEST(BigTime, SwitchesMakeMismatchesFatal) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const auto strictly = [](const char* name, auto action) {
        cfg_set_on(name);
        action();
    };
    EXPECT_INTERNAL_ERROR(strictly("big_time_strict_unit_mode", [] { return read("5 Hz") < read("7 bps"); }),
                          "Cannot compare incompatible units!");
    EXPECT_INTERNAL_ERROR(strictly("big_time_ie_on_unit_conversion_error", [] { read("1 ns").set_time_unit(HZ); }),
                          "Can't assign \"Hz\" time unit to BIG_TIME object already in \"ns\" units");

    cfg_set_on("big_time_ie_on_unit_mismatch");
    EXPECT_TRUE(read("5 Hz") < read("7 bps"));
    EXPECT_TRUE(read("0 ns") < read("7 Hz"));
    EXPECT_INTERNAL_ERROR(void(read("5 ns") < read("7 Hz")), "Cannot compare incompatible units!");
}

TEST(BigFrequency, ConvertsPeriodsThatFit) {
    EXPECT_EQ(read("3 GHz").convert_to_tsm_delay(), 333);
    EXPECT_EQ(read("3 s").convert_to_tsm_delay(), BIG_INVALID_DELAY);
    EXPECT_FALSE(BIG_FREQUENCY(read("3 s")).is_valid());
    EXPECT_EQ((BIG_FREQUENCY(read("1 ns")) * 3).get_value(), 3e9);

    int32_t narrow = 0;
    int64_t wide = 0;
    BIG_FREQUENCY(read("100 Hz")).compute_period(&narrow);
    BIG_FREQUENCY(read("100 Hz")).compute_period(&wide);
    EXPECT_EQ(narrow, BIG_INVALID_DELAY);
    EXPECT_EQ(wide, 10'000'000'000);
}

TEST(BigUtil, RoundsTheDigitsAndKeepsTheSuffix) {
    const std::tuple<std::string, unsigned, bool, const char*> cases[] = {
        {"1.2345", 2, false, "1.23"}, {"1.995", 2, false, "2.00"}, {"-9.995", 2, true, "-10.0"},
        {"1.5", 0, true, "2"},        {"100", 2, true, "100"},     {"1.239 ns", 2, false, "1.24 ns"},
        {".5", 0, false, "1"},        {".996", 2, false, "1.00"}};
    for (auto [text, precision, trim, expected] : cases) {
        big_round_to_precision(&text, precision, trim);
        EXPECT_EQ(text, expected);
    }
}

TEST(BigUtil, NormalisesAndPrintsNumbers) {
    EXPECT_EQ(big_get_time_value(" 0012.3400 "), "12.34");
    EXPECT_EQ(big_get_time_value("-000"), "-0");
    EXPECT_EQ(big_atoi64("12.5"), 12);
    EXPECT_EQ(big_64_to_string(255, "#06", BIG_64_HEX_UPPER), "0X00FF");
    EXPECT_EQ(big_64_to_string(-1, "-99", BIG_64_UNSIGNED_DECIMAL), "18446744073709551615   ");
    EXPECT_INTERNAL_ERROR(big_64_to_string(1, "n%", BIG_64_OCTAL), "printf flags");
    EXPECT_EQ(big_delay_in_current_timescale(5, read("1 ns"), read("1 ps")), "5000");
    EXPECT_EQ(big_delay_in_current_timescale(3, read("1 ps"), read("1 ns")), "0.003");
}

}  // namespace
