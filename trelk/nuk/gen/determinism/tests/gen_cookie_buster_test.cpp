#include "trelk/nuk/gen/determinism/gen_cookie_buster.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>
#include <map>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/mem/mem_callbacks.h"

namespace {

using namespace brenvox_testing;
using GEN::COOKIE_BUSTER::COOKIE;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using SETTINGS = std::map<std::string, std::string>;

const std::string LOG = "cookie_buster_nuk_gen_determinism_test.log";
const std::string REPORT = "cookie_buster_nuk_gen_determinism_test.rpt";
const SETTINGS SURVIVE = {{"gen_cookie_buster_die_on_divergence", "off"}};

// One run of a program, with the checker on unless the settings say otherwise.
CHILD_RESULT run(const std::function<void()>& program, SETTINGS settings = {}) {
    settings.emplace("gen_cookie_buster", "on");
    return run_forked(program, {.environment = settings});
}

// Prints "!" for each cookie that raises an event and "." for the others.
CHILD_RESULT run(const std::vector<COOKIE>& cookies, const SETTINGS& settings = {}) {
    return run(
        [&] {
            for (const COOKIE& cookie : cookies) {
                std::putchar(GEN::COOKIE_BUSTER::log(cookie) ? '!' : '.');
            }
        },
        settings);
}

std::vector<COOKIE> with_hashes(std::initializer_list<unsigned long long> hashes) {
    std::vector<COOKIE> cookies;
    for (const unsigned long long hash : hashes) {
        cookies.emplace_back("m", "n", "about", hash);
    }
    return cookies;
}

TEST(CookieBuster, WhileOffOnlyCountsAndPosts) {
    SETTINGS settings = {{"gen_cookie_buster", "off"}, {"debug_msg", "on"}};
    EXPECT_THAT(run(with_hashes({5, ~0ULL}), settings).out, HasSubstr("COOKIE_BUSTER(1,m,n,18446744073709551615)"));
    settings["gen_cookie_buster_silent"] = "on";
    EXPECT_THAT(run(with_hashes({5}), settings).out, Not(HasSubstr("COOKIE_BUSTER")));
    EXPECT_FALSE(file_exists(LOG));
}

TEST(CookieBuster, ThirdRunStopsAtTheChangedHash) {
    for (const char* obfuscation : {"on", "off"}) {
        SCOPED_TRACE(obfuscation);
        std::remove(LOG.c_str());
        const SETTINGS settings = {{"gen_obfuscator_is_enabled_gen_cookie_buster", obfuscation}};
        const bool in_the_clear = obfuscation == std::string("off");
        std::vector<COOKIE> cookies = {
            {"place,route", "first", "", 1}, {"gen", std::string(300, 'n').c_str(), "", 2}, {"", "", "secret", 3}};
        EXPECT_EQ(run(cookies, settings).out, "...");
        EXPECT_EQ(read_file(LOG).starts_with("place,route,first,1\n"), in_the_clear);

        EXPECT_EQ(run(cookies, settings).out, "...");
        EXPECT_FALSE(file_exists(REPORT));

        cookies[2] = {"", "", "secret", 4};
        const CHILD_RESULT third = run(cookies, settings);
        EXPECT_EQ(third.exit_code, 2);
        EXPECT_THAT(third.err, HasSubstr("Divergence Detected. ID = 2, Expected = (,,3) Actual = (,,4)"));
        EXPECT_EQ(read_file(REPORT), std::string("COOKIE_BUSTER Event:\n"
                                                 "    Expected = (,,3)\n"
                                                 "    Actual   = (,,4)\n"
                                                 "    ID       = 2\n"
                                                 "    Reason: Divergence Detected. The cookie value is unexpected.\n"
                                                 "    Description: ") +
                                         (in_the_clear ? "secret\n" : "\n"));
    }
}

TEST(CookieBuster, ReportTellsWhatWasExpectedAndWhy) {
    const std::pair<std::string, std::string> cases[] = {
        {"m,other,7\n", "The cookie name is unexpected.\n"},
        {"other,n,7\n", "The cookie value is unexpected.\n    Description: about\n"},
        {"m,n,7", "More cookies have been logged than expected.\n"},
        {"", "Expected = (gen,end_log,0)"},
        {"a\nb,c,7\n", "Expected = (a\nb,c,7)"},
        {"m,n, 8x\r\n", "Expected = (m,n,8)"},
        {"m,n,x\n", "Expected = (m,n,0)"},
        {"m,n,99999999999999999999\n", "Expected = (m,n,18446744073709551615)"},
    };
    for (const auto& [log, text] : cases) {
        write_file(LOG, log);
        EXPECT_EQ(run(with_hashes({7}), SURVIVE).out, "!") << log;
        EXPECT_THAT(read_file(REPORT), HasSubstr(text));
        EXPECT_EQ(read_file(LOG), log);
    }
}

TEST(CookieBuster, SurvivingRunActsOnTheFirstDivergenceOrOnAll) {
    run(with_hashes({1, 2, 3, 4}));
    SETTINGS settings = SURVIVE;
    EXPECT_EQ(run(with_hashes({1, 0, 3, 0}), settings).out, ".!..");

    settings["gen_cookie_buster_act_on_first_divergence_only"] = "off";
    settings["gen_cookie_buster_overwrite_log"] = "on";
    EXPECT_EQ(run(with_hashes({1, 0, 3, 0}), settings).out, ".!.!");

    // The new log is now the expected one, and logging less than it holds is no event.
    EXPECT_EQ(run(with_hashes({1, 0})).out, "..");
    EXPECT_FALSE(file_exists(REPORT));
}

TEST(CookieBuster, WatchedIdStopsTheRun) {
    SETTINGS watch = {{"gen_cookie_buster_watch_id", "1"}};
    EXPECT_THAT(run(with_hashes({1, 2}), watch).err, HasSubstr("Divergence Detected. ID = 1"));  // nothing expected yet
    EXPECT_THAT(run(with_hashes({1, 2}), watch).err, HasSubstr("COOKIE_BUSTER: Watch Cookie Detected"));
    EXPECT_THAT(read_file(REPORT), HasSubstr("User forced event. The cookie ID is being watched."));

    watch["gen_cookie_buster_die_on_watch"] = "off";
    EXPECT_EQ(run(with_hashes({1, 2}), watch).out, ".!");
    watch["gen_cookie_buster_breakpoint"] = "on";
    EXPECT_NE(run(with_hashes({1, 2}), watch).exit_code, 0);
}

TEST(CookieBuster, EventRunsTheCallbackAndThenTheScript) {
    const auto program = [] {
        mem_set_ytcl_run_internal_tcl_cmd_callback([](const char* command) { return std::puts(command) >= 0; });
        char text[] = "called";
        gen_cookie_buster_log_cookie(
            "m", "n", "", 1, [](void* data) { std::puts(static_cast<char*>(data)); }, text);
    };
    write_file(LOG, "");
    EXPECT_EQ(run(program, SURVIVE).out, "called\n");
    write_file("cookie_buster_main.tcl", "");
    SETTINGS settings = SURVIVE;
    EXPECT_EQ(run(program, settings).out, "called\nsource cookie_buster_main.tcl\n");
    settings["gen_cookie_buster_virtual_callback"] = "off";
    settings["gen_cookie_buster_tcl_callback"] = "off";
    EXPECT_THAT(run(program, settings).out, IsEmpty());
}

TEST(CookieBuster, NullTextsCountAsEmpty) {
    const CHILD_RESULT result = run(
        [] {
            std::putchar(gen_cookie_buster_log_cookie(nullptr, "n", nullptr, 1, nullptr, nullptr) ? '!' : '.');
            std::putchar(gen_cookie_buster_log_cookie("m", nullptr, "about", 2, nullptr, nullptr) ? '!' : '.');
            std::putchar(GEN::COOKIE_BUSTER::log(nullptr, nullptr, nullptr, 3) ? '!' : '.');
            std::fflush(stdout);
        },
        SURVIVE);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "...");
}

TEST(CookieBuster, NameMustNotHoldAComma) {
    EXPECT_INTERNAL_ERROR(GEN::COOKIE_BUSTER::log("m", "a,b", "", 0), "is_legal_name(name)");
}

}  // namespace
