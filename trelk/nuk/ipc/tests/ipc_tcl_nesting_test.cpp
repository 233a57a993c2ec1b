// The reader's scanner beside Tcl's own judge of a complete command.
#include "trelk/nuk/ipc/internal/ipc_tcl_nesting.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

bool tcl_complete(const std::string& script) {
    return Tcl_CommandComplete(script.c_str()) == 1;
}

// Feeds the script in two parts, as a reader would, and holds the scanner to Tcl after each byte: where Tcl says
// complete the scanner must not say incomplete, and where it is sure, it must agree.
void expect_as_tcl(const std::string& script) {
    IPC_TCL_NESTING scanner;
    for (size_t size = 1; size <= script.size(); ++size) {
        scanner.feed(std::string_view(script).substr(size - 1, 1));
        const std::string prefix = script.substr(0, size);
        const bool complete = tcl_complete(prefix);
        if (complete) {
            ASSERT_TRUE(scanner.may_be_complete()) << testing::PrintToString(prefix);
            ASSERT_FALSE(scanner.is_open()) << testing::PrintToString(prefix);
        } else if (scanner.may_be_complete()) {
            // Only a name with a letter beyond ASCII or a NUL leaves the scanner unsure.
            ASSERT_TRUE(std::any_of(prefix.begin(), prefix.end(),
                                    [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; }))
                << "Tcl says incomplete: " << testing::PrintToString(prefix);
        }
    }
}

TEST(IpcTclNesting, FollowsTclOnATableOfCases) {
    const std::string long_value(1100, 'v');
    const std::string cases[] = {
        // Trailing comments with what would open a word elsewhere.
        "set ::c6 " + long_value + " ;# a comment with {",
        "set ::c6 " + long_value + " ;# a comment with \"hi",
        "set ::c6 " + long_value + " ;# a comment with [doc",
        "set ::c6 " + long_value + " ;# a comment with } and ]",
        "# {\\\n{\n}",
        "#{ \\\\\n{}",
        "set a 1 # not a comment {\n}",
        "note [# a comment inside brackets ]\n]",
        "note {# no comment in braces {}\n}",
        "note \"# no comment in quotes {\"",
        // Syntax errors end Tcl's scan: the command is complete.
        "note \"a\"b {",
        "note {a}b {",
        "note {a}\\\n{b}",
        "note {a}\\x {",
        "note [list {a}b] {",
        // Expansion.
        "note {*}{a b} {*}\"c\" {*}[list d] {*} e",
        "note {*}{",
        "note {**}x {",
        // Variables.
        "note $a(b",
        "note $a(}) {x}",
        "note $a([list )]) {x",
        "note ${a{b} {",
        "note ${abc",
        "note $::ns::a(x) $a:(b $a:::(c) $(e",
        "note \"$a(\")\" \"",
        // Backslashes.
        "note \\",
        "note \\{ {",
        "note {a \\} b}",
        "note \"a \\\" b\"",
        "note [list \\]] \"",
        "note \\\n{x",
        // Nesting.
        "note [list \"[list {a]}]\" \"]\"]",
        "note \"[list \"a\"]\" [",
        "note {a [b} \"c {d\" [e \"f]\"]",
        "a; b {; c",
        "\n\n  ;; # c\n  note {\n}\n",
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(testing::PrintToString(script.substr(0, 60)));
        expect_as_tcl(script);
    }
}

// Scripts of the bytes that matter to Tcl's parser, at random, each held to Tcl after every byte.
TEST(IpcTclNesting, FollowsTclOnRandomScripts) {
    static constexpr char BYTES[] = "{}[]\"$\\#;\n \t\r\v():*a_0\xc3";
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, sizeof BYTES - 2);
    std::uniform_int_distribution<size_t> length(1, 32);
    for (int round = 0; round < 200'000; ++round) {
        std::string script;
        for (size_t size = length(random); size-- > 0;) {
            script += BYTES[pick(random)];
        }
        expect_as_tcl(script);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
