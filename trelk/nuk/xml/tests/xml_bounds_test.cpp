// Each bound of a parse beside plain Xerces-C, both read as children of the test: sound documents at one, two and ten
// times the size that meets the bound must read alike, and floods beyond it must be refused. The table of figures
// (processor seconds and peak resident memory of each reader) is printed for the record; speed itself is judged by
// the benchmarks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/xml/tests/xml_reference.h"

namespace {

using namespace brenvox_testing;

// Plain Xerces-C may take this much; past it the kernel ends it, and it counts as not having read the document. A
// flood needs no more than a third of it to show that plain Xerces-C is slow.
constexpr const char* PLAIN_SECONDS = "30";
constexpr const char* PLAIN_FLOOD_SECONDS = "10";
constexpr const char* PLAIN_MEGABYTES = "4096";

struct READING {
    bool finished = false;  // within the budget
    bool accepted = false;
    double seconds = 0;
    long kilobytes = 0;
    std::string reason;
    std::string trace;
};

READING read_with(const std::vector<std::string>& command, const std::string& trace) {
    const CHILD_RESULT result = run_child(command, {.time_limit = std::chrono::seconds(120)});
    READING reading;
    reading.finished = result.exit_code == 0;
    if (reading.finished) {
        std::istringstream line(result.out);
        std::string verdict;
        line >> verdict >> reading.seconds >> reading.kilobytes;
        std::getline(line, reading.reason);
        reading.accepted = verdict == "accepted";
        reading.trace = read_file(trace);
    }
    return reading;
}

READING plain(const std::string& mode, const char* seconds = PLAIN_SECONDS) {
    return read_with({staged_file("xml_plain_reader"), mode, "in.xml", "plain.trace", seconds, PLAIN_MEGABYTES},
                     "plain.trace");
}

READING ours(const std::string& mode) {
    return read_with({staged_file("xml_our_reader"), mode, "in.xml", "ours.trace"}, "ours.trace");
}

using xml_reference::repeat;

std::string numbered(const std::function<std::string(size_t)>& part, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += part(i);
    }
    return text;
}

std::string figure(const READING& reading) {
    if (!reading.finished) {
        return "over budget";
    }
    char text[100];
    std::snprintf(text, sizeof text, "%s %.2f s %ld MB", reading.accepted ? "read" : "refused", reading.seconds,
                  reading.kilobytes / 1024);
    return text;
}

struct ROW {
    std::string name;
    std::vector<std::string> modes;
    std::function<std::string(size_t)> document;  // of a scale
    std::vector<size_t> scales;
};

void print(const std::string& row, size_t bytes, const std::string& mode, const READING& plain_reading,
           const READING& our_reading) {
    std::printf("| %s | %zu kB | %s | %s | %s %s |\n", row.c_str(), bytes / 1000, mode.c_str(),
                figure(plain_reading).c_str(), figure(our_reading).c_str(), our_reading.reason.c_str());
}

// Sound documents of the shapes that met a bound, at one, two and ten times the size that met it.
const std::vector<ROW>& sound_rows() {
    static const std::vector<ROW> rows = {
        {"settings of different names (20,000 names met the bound)",
         {"dom", "sax"},
         [](size_t names) {
             return "<settings>" +
                    numbered(
                        [](size_t i) {
                            return "<key" + std::to_string(i) + ">value " + std::to_string(i) + "</key" +
                                   std::to_string(i) + '>';
                        },
                        names) +
                    "</settings>";
         },
         {20'000, 40'000, 200'000}},
        {"a comment of 400,000 tags, then words like k:n=v",
         {"sax"},
         [](size_t scale) {
             return "<doc><!--" + repeat("<br>", 400'000 * scale) + "--><p>" + repeat("k:n=v ", 400 * scale) +
                    "</p></doc>";
         },
         {1, 2, 10}},
        {"60,000 entries that each map dc, then 2,500 prefixed attributes",
         {"sax"},
         [](size_t scale) {
             return "<feed>" +
                    repeat("<entry xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title>t</dc:title></entry>",
                           60'000 * scale) +
                    "<last xmlns:dc='urn:dc'" +
                    numbered([](size_t i) { return " dc:a" + std::to_string(i) + "='v'"; }, 2'500 * scale) +
                    "/></feed>";
         },
         {1, 2, 10}},
        {"markup inside CDATA and a comment, then 300 prefixed attributes",
         {"sax", "dom"},
         [](size_t scale) {
             return "<page xmlns:x='urn:x'><![CDATA[" + repeat("<td>a<b;</td>", 150'000 * scale) + "]]><!--" +
                    repeat("<a href='x'>", 100'000 * scale) + "--><e" +
                    numbered([](size_t i) { return " x:a" + std::to_string(i) + "='v'"; }, 300) + "/></page>";
         },
         {1, 2, 10}},
        {"records that each map q, then 600 prefixed attributes",
         {"sax"},
         [](size_t scale) {
             return "<export>" + repeat("<r xmlns:q='urn:q'><q:v>1</q:v></r>", 100'000 * scale) +
                    "<end xmlns:q='urn:q'" +
                    numbered([](size_t i) { return " q:a" + std::to_string(i) + "='v'"; }, 600) + "/></export>";
         },
         {1, 2, 10}},
        {"leaves with a prefixed attribute below a chain of 3,000 elements (30,000 leaves met the bound)",
         {"sax"},
         [](size_t scale) {
             return "<a xmlns:q='urn:q'>" + repeat("<a>", 3'000) + repeat("<b q:x='1'/>", 30'000 * scale) +
                    repeat("</a>", 3'001);
         },
         {1, 2, 10}},
        {"a root of 5,000 mappings, then elements that use them (25,000 elements met the bound)",
         {"sax"},
         [](size_t scale) {
             const auto prefix = [](size_t i) { return 'p' + std::to_string(i % 5'000); };
             return "<r" +
                    numbered([&](size_t i) { return " xmlns:" + prefix(i) + "='urn:" + std::to_string(i) + "'"; },
                             5'000) +
                    '>' +
                    numbered([&](size_t i) { return '<' + prefix(i) + ":e " + prefix(i) + ":a='v'/>"; },
                             25'000 * scale) +
                    "</r>";
         },
         {1, 2, 10}},
        {"a default of the document type on 200,000 elements (16 characters a byte met the bound)",
         {"sax", "dom"},
         [](size_t scale) {
             return "<!DOCTYPE r [<!ATTLIST i d CDATA '" + std::string(64 * scale, 'd') + "'>]><r>" +
                    repeat("<i/>", 200'000) + "</r>";
         },
         {1, 2, 10}},
        {"an entity of boilerplate referenced 10,000 times in a megabyte",
         {"sax", "dom"},
         [](size_t scale) {
             return "<!DOCTYPE r [<!ENTITY b '" + std::string(100 * scale, 'b') + "'>]><r>" +
                    repeat("<p>&b;</p>", 10'000) + "<filler>" + std::string(1'000'000, 'f') + "</filler></r>";
         },
         {16, 32, 160}},
    };
    return rows;
}

// Each row is a test of its own, so that the rows run side by side.
class XmlBoundsSound : public testing::TestWithParam<size_t> {};

TEST_P(XmlBoundsSound, ReadAsPlainXercesReadsThem) {
    const ROW& row = sound_rows()[GetParam()];
    for (const size_t scale : row.scales) {
        const std::string document = row.document(scale);
        write_file("in.xml", document);
        for (const std::string& mode : row.modes) {
            SCOPED_TRACE(row.name + ", " + mode + " at " + std::to_string(scale));
            const READING plain_reading = plain(mode);
            const READING our_reading = ours(mode);
            print(row.name + " x" + std::to_string(scale), document.size(), mode, plain_reading, our_reading);
            ASSERT_TRUE(plain_reading.finished && plain_reading.accepted);
            EXPECT_TRUE(our_reading.accepted) << our_reading.reason;
            EXPECT_TRUE(our_reading.trace == plain_reading.trace);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, XmlBoundsSound, testing::Range(size_t{0}, sound_rows().size()));

struct FLOOD {
    std::string name;
    std::string document;
    std::vector<std::string> modes;
};

// Floods: each is refused by ours, where plain Xerces-C refuses it too, runs out of its budget, or reads it slowly.
const std::vector<FLOOD>& floods() {
    const auto laughs = [] {
        std::string text = "<!DOCTYPE r [<!ENTITY e0 'lol'>";
        for (int level = 1; level <= 12; ++level) {
            const std::string lower = "&e" + std::to_string(level - 1) + ';';
            text += "<!ENTITY e" + std::to_string(level) + " '" + repeat(lower, 10) + "'>";
        }
        return text + "]><r>&e12;</r>";
    };
    // A DOM without a schema resolves no name spaces, and so meets none of their floods.
    const std::vector<std::string> both = {"sax", "dom"};
    const std::vector<std::string> sax = {"sax"};
    static const std::vector<FLOOD> floods = {
        {"billion laughs", laughs(), both},
        {"quadratic: an entity of 100 kB referenced 40,000 times",
         "<!DOCTYPE r [<!ENTITY e '" + std::string(100'000, 'x') + "'>]><r>" + repeat("&e;", 40'000) + "</r>", both},
        {"quadratic, in one attribute value: 10 kB referenced 36,000 times",
         "<!DOCTYPE r [<!ENTITY e '" + std::string(10'000, 'x') + "'>]><r a='" + repeat("&e;", 36'000) + "'/>", both},
        {"a default of 100 kB on 100,000 elements",
         "<!DOCTYPE r [<!ATTLIST i d CDATA '" + std::string(100'000, 'd') + "'>]><r>" + repeat("<i/>", 100'000) +
             "</r>",
         both},
        {"nested 10,001 deep", repeat("<a>", 10'001) + repeat("</a>", 10'001), both},
        {"300,000 leaves below a chain of 9,990 elements",
         repeat("<a>", 9'990) + repeat("<b/>", 300'000) + repeat("</a>", 9'990), sax},
        {"one tag of 20,000 mappings and 20,000 prefixed attributes",
         "<r" +
             numbered([](size_t i) { return " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'"; },
                      20'000) +
             numbered([](size_t i) { return " p" + std::to_string(i) + ":a='v'"; }, 20'000) + "/>",
         sax},
        {"an entity's tag of 20,000 prefixed attributes below 20,000 mappings",
         "<!DOCTYPE r [<!ENTITY e '&#60;e" +
             numbered([](size_t i) { return " p" + std::to_string(i) + ":a=\"v\""; }, 20'000) + "/>'>]><r" +
             numbered([](size_t i) { return " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'"; },
                      20'000) +
             ">&e;</r>",
         sax},
        {"200,000 different names on one element (a DOM's names)",
         "<e" + numbered([](size_t i) { return " a" + std::to_string(i) + "='v'"; }, 200'000) + "/>",
         {"dom"}},
    };
    return floods;
}

// The floods are made only in the process that tries them.
constexpr size_t FLOOD_COUNT = 9;

class XmlBoundsFlood : public testing::TestWithParam<size_t> {};

TEST_P(XmlBoundsFlood, IsRefused) {
    ASSERT_EQ(floods().size(), FLOOD_COUNT);
    const auto& [name, document, modes] = floods()[GetParam()];
    write_file("in.xml", document);
    for (const std::string& mode : modes) {
        SCOPED_TRACE(name + ", " + mode);
        const READING plain_reading = plain(mode, PLAIN_FLOOD_SECONDS);
        const READING our_reading = ours(mode);
        print(name, document.size(), mode, plain_reading, our_reading);
        ASSERT_TRUE(our_reading.finished);
        EXPECT_FALSE(our_reading.accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, XmlBoundsFlood, testing::Range(size_t{0}, FLOOD_COUNT));

}  // namespace
