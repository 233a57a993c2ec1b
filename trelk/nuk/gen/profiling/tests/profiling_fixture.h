#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/saved_environment.h"
#include "trelk/h/gen_profile_bins_sys.h"

// Profiles the program "app", collects its messages and reads its reports. Each test ends with profiling finished and
// the switches, the locale and the build kind as it found them.
class PROFILING_FIXTURE : public testing::Test {
protected:
    static constexpr unsigned IMMEDIATE = GEN_PB_FLAG_IMMEDIATE;
    static constexpr unsigned DEFERRED = 1;

    struct ROW {
        std::string path;
        int count;
        double cpu;
        double wc;
    };

    PROFILING_FIXTURE();
    ~PROFILING_FIXTURE() override;

    // Turns the switches on and initialises with full diagnostics.
    static void start(std::initializer_list<const char*> switches = {});
    static void finish() { GEN_PROFILE_BINS::finalize("app", true); }

    // Makes misuse an internal error.
    static void pretend_development_build();

    // Opens and closes a bin.
    static const GEN_PROFILE_BIN* visit(const char* name, unsigned flags = IMMEDIATE, const char* tag = nullptr);

    static void burn_cpu(std::chrono::milliseconds duration);

    static std::string path_of(const GEN_PROFILE_BIN* bin);

    // One line "<tag>: <text>" for each debug and information message so far.
    static std::string messages();

    static std::vector<ROW> read_report(const std::string& file = "profile_bins_app.log");

    // "<count> <path>" for each row.
    static std::vector<std::string> outline(const std::string& file = "profile_bins_app.log");

private:
    brenvox_testing::SAVED_ENVIRONMENT m_environment;
    std::string m_locale;
};
