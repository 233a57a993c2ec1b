#include "trelk/nuk/err/err_stackwalker.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/err/err_symbols.h"

namespace sample {

// An address inside the calling function.
__attribute__((noinline)) const void* here() {
    return static_cast<char*>(__builtin_return_address(0)) - 1;
}

struct __attribute__((abi_tag("v2"))) SHAPE {
    const void* corner(int (*)(char)) const { return here(); }
    const void* operator()() { return here(); }
    const void* operator->() { return here(); }
    operator const void*() { return here(); }
    template <class OTHER>
    const void* operator<(OTHER) {
        return here();
    }
};

template <class FIRST, class SECOND>
std::pair<const void*, unsigned long> both() {
    return {here(), 0};
}

constexpr int INLINED_LINE = __LINE__ + 2;
__attribute__((always_inline)) inline const void* inlined() {
    return here();
}

constexpr int HOLDER_LINE = __LINE__ + 2;
const void* holder() {
    return inlined();
}

}  // namespace sample

// A linker's name may hold any character.
const void* oddly_named() asm("\"odd<&>name\"");
const void* oddly_named() {
    return sample::here();
}

namespace {

using ADDRESS_INFO = ERR_STACKWALKER::ADDRESS_INFO;
using testing::EndsWith;
using testing::FieldsAre;
using testing::MatchesRegex;

const void* const NOWHERE = reinterpret_cast<const void*>(0x1234);

std::string render(decltype(&ERR_STACKWALKER::snprint_stack_trace) form, std::vector<const void*> counters,
                   int size = 4000) {
    std::vector<char> buffer(size, '#');
    (ERR_STACKWALKER().*form)(buffer.data(), size, counters.data(), counters.size());
    return {buffer.data(), strnlen(buffer.data(), size)};
}

TEST(Symbols, FunctionNamesLoseReturnTypeParametersAndTags) {
    sample::SHAPE shape;
    const std::pair<const void*, std::string> cases[] = {
        {shape.corner(nullptr), "sample::SHAPE::corner"},
        {shape(), "sample::SHAPE::operator()"},
        {shape.operator->(), "sample::SHAPE::operator->"},
        {shape, "sample::SHAPE::operator void const*"},
        {shape < 1, "sample::SHAPE::operator< <int>"},
        {sample::both<unsigned, void(int)>().first, "sample::both<unsigned int, void (int)>"},
    };
    for (const auto& [address, name] : cases) {
        EXPECT_EQ(err_find_source_frames(address).at(0).function, name);
    }
}

TEST(Symbols, InlinedCallsAreListedInnermostFirst) {
    const auto this_file = EndsWith("tests/err_stackwalker_test.cpp");
    EXPECT_THAT(err_find_source_frames(sample::holder()),
                testing::ElementsAre(FieldsAre(EndsWith("inlined"), this_file, sample::INLINED_LINE),
                                     FieldsAre("sample::holder", this_file, sample::HOLDER_LINE)));
    EXPECT_THAT(err_find_source_frames(NOWHERE), testing::IsEmpty());
}

TEST(Symbols, FollowLibrariesThatComeAndGo) {
    EXPECT_EQ(err_find_module(sample::holder()).value().name, "nuk_err_test");
    std::filesystem::copy_file(brenvox_testing::staged_file("liberr_failing_module.so"), "libfirst.so");
    std::filesystem::copy_file("libfirst.so", "libsecond.so.1.2");
    for (const auto& [file, name] : {std::pair{"./libfirst.so", "first"}, {"./libsecond.so.1.2", "second"}}) {
        void* library = dlopen(file, RTLD_NOW);
        ASSERT_NE(library, nullptr);
        const void* function = dlsym(library, "throw_nested_error");
        EXPECT_EQ(err_find_module(function).value().name, name);
        EXPECT_EQ(err_find_source_frames(function).at(0).function, "throw_nested_error");
        dlclose(library);
    }
}

struct KNOWN_LINE {
    std::string file;  // the last component
    int line = 0;      // 0 when no line is known
    bool is_ours = false;
};

// The answer of the toolchain's own tool.
KNOWN_LINE line_known_to_the_toolchain(const void* counter) {
    Dl_info module;
    if (dladdr(counter, &module) == 0) {
        return {};
    }
    char offset[32];
    std::snprintf(offset, sizeof offset, "%#tx",
                  static_cast<const char*>(counter) - static_cast<const char*>(module.dli_fbase));
    std::string answer = brenvox_testing::output_of({"addr2line", "-e", module.dli_fname, offset});
    answer = answer.substr(0, answer.find_first_of(" \n"));  // without a discriminator
    const size_t colon = answer.rfind(':');
    const bool is_ours = std::filesystem::path(module.dli_fname).parent_path() ==
                         std::filesystem::path(brenvox_testing::staged_file("")).parent_path();
    if (answer.starts_with("??") || colon == std::string::npos || answer.ends_with(":?")) {
        return {.file = {}, .line = 0, .is_ours = is_ours};
    }
    return {std::filesystem::path(answer.substr(0, colon)).filename(), std::atoi(answer.c_str() + colon + 1), is_ours};
}

// Frames of code without debug information, such as the program's start and the test framework, get no line.
TEST(StackWalker, EveryFrameHasTheLineThatTheToolchainKnows) {
    const void* counters[100];
    const int count = ERR_STACKWALKER().get_stack_trace(counters, 100, 0, nullptr);
    ASSERT_GT(count, 5);
    int without_line = 0;
    for (const void* counter : std::span(counters, count)) {
        const KNOWN_LINE expected = line_known_to_the_toolchain(counter);
        ADDRESS_INFO info;
        ERR_STACKWALKER::get_address_info(counter, &info);
        EXPECT_EQ(info.line_number, expected.line) << counter << ' ' << expected.file;
        // For the C library the tool may name the file that includes the one of the line table's row.
        if (expected.is_ours && expected.line != 0) {
            ASSERT_NE(info.source_file_name, nullptr);
            EXPECT_EQ(std::filesystem::path(info.source_file_name).filename(), expected.file) << counter;
        }
        without_line += expected.line == 0 ? 1 : 0;
    }
    EXPECT_GT(without_line, 0) << "the trace should reach code without debug information";
    EXPECT_LT(without_line, count);
}

TEST(StackWalker, RendersEachFormUpToTheFirstNull) {
    const std::vector<const void*> counters = {oddly_named(), NOWHERE, nullptr, NOWHERE};
    EXPECT_THAT(render(&ERR_STACKWALKER::snprint_stack_trace, counters),
                MatchesRegex("\\S+_test.cpp \\([0-9]+\\) : nuk_err_test!odd<&>name \\+ 0x\\w+\n {5}0x1234: \n\n"));
    EXPECT_THAT(render(&ERR_STACKWALKER::snprint_display_stack_trace, counters),
                MatchesRegex("  Brenvox {6}.{11}: odd<&>name \\+ 0x\\w+ \\(nuk_err_test\\) at \\S+_test.cpp:[0-9]+\n"
                             "  Other {13}0x1234:\n\n"));
    EXPECT_THAT(
        render(&ERR_STACKWALKER::snprint_xml_stack_trace, counters),
        MatchesRegex("\t0x\\w+: nuk_err_test \\+ 0x\\w+ \\(odd&lt;&amp;&gt;name \\+ 0x\\w+\\)\n\t {5}0x1234:\n"));
}

// Frames of libraries that are not the framework's, such as the C++ run time or Qt, are the system's.
TEST(StackWalker, LabelsOnlyTheFrameworksOwnModulesAsItsOwn) {
    const void* run_time = dlsym(RTLD_DEFAULT, "__cxa_demangle");
    ASSERT_NE(run_time, nullptr);
    EXPECT_THAT(
        render(&ERR_STACKWALKER::snprint_display_stack_trace, {run_time, oddly_named()}),
        MatchesRegex("  System {7}.{11}: __cxa_demangle \\(stdc\\+\\+\\)\n"
                     "  Brenvox {6}.{11}: odd<&>name \\+ 0x\\w+ \\(nuk_err_test\\) at \\S+_test.cpp:[0-9]+\n\n"));
}

TEST(StackWalker, CutsTheTextToTheBuffer) {
    EXPECT_EQ(render(&ERR_STACKWALKER::snprint_stack_trace, {NOWHERE}, 2), "##");
    EXPECT_EQ(render(&ERR_STACKWALKER::snprint_stack_trace, {NOWHERE}, 3), "\n");
    EXPECT_EQ(render(&ERR_STACKWALKER::snprint_display_stack_trace, {NOWHERE, NOWHERE}, 8), "  Oth\n");
    EXPECT_EQ(render(&ERR_STACKWALKER::snprint_xml_stack_trace, {NOWHERE}, 11), "\t     0x");
}

TEST(AddressInfo, ACopyOwnsItsTexts) {
    ADDRESS_INFO original;
    ASSERT_TRUE(ERR_STACKWALKER::get_address_info(sample::holder(), &original));
    const ADDRESS_INFO copy = original;
    EXPECT_FALSE(ERR_STACKWALKER::get_address_info(NOWHERE, &original));
    EXPECT_EQ(original.function_name, nullptr);
    EXPECT_STREQ(copy.function_name, "sample::holder");
    EXPECT_STREQ(copy.symbol_name, "_ZN6sample6holderEv");
}

TEST(AddressInfo, SourceNamesStartAtTheLastMarker) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/brenvox/b/brenvox/c.cpp", "brenvox/c.cpp"},
        {"/brenvox/depot/c.cpp", "depot/c.cpp"},
        {"/a/mybrenvox/c.cpp", "/a/mybrenvox/c.cpp"},
    };
    for (const auto& [full, shortened] : cases) {
        ADDRESS_INFO info;
        info.source_file_name = std::strcpy(info.file_buffer, full);
        info.truncate_source_file_name();
        EXPECT_STREQ(info.source_file_name, shortened);
    }
}

}  // namespace
