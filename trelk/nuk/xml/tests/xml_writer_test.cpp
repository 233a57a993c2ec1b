#include "trelk/nuk/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/child_process.h"
#include "trelk/nuk/xml/tests/xml_recorder.h"
#include "trelk/nuk/xml/xml_encode.h"
#include "trelk/nuk/xml/xml_parse.h"

namespace {

TEST(XmlWriter, IndentsEachKindOfElement) {
    std::ostringstream out;
    const XML_WRITER parent("top", XML_PARENT_ELEMENT);
    parent.start(out);
    XML_WRITER child("empty", XML_EMPTY_ELEMENT);
    child.add_attribute("b", "\"&'<>");
    child.add_attribute("a", "");
    child.start(out);
    child.end(out);
    child.reset("text", XML_TEXT_ELEMENT);
    child.start(out);
    xml_escape(out, "1 < 2");
    xml_escape(out, nullptr);
    child.end(out);
    parent.end(out);
    EXPECT_EQ(out.str(),
              "<top>\n    <empty b=\"&quot;&amp;&apos;&lt;&gt;\" a=\"\"/>\n    <text>1 &lt; 2</text>\n</top>\n");
}

TEST(XmlWriter, ALongNonAsciiAttributeIsReadBackWhole) {
    std::string value = "\"&'<>😀";
    for (int i = 0; i < 505; ++i) {
        value += "€";
    }
    std::ostringstream out;
    XML_WRITER element("e", XML_EMPTY_ELEMENT);
    element.add_attribute("a", value);
    element.start(out);
    element.end(out);
    const std::string document = out.str();

    XML_RECORDER recorder;
    EXPECT_EQ(xml_parse(&recorder, document, nullptr), 0);
    EXPECT_EQ(recorder.events, "<e " + value + "></e>");
    EXPECT_EQ(brenvox_testing::output_of({"xmllint", "--xpath", "string(/e/@a)", "-"}, {.input = document}),
              value + '\n');
}

TEST(XmlWriter, WritesOnlyWhatItsParserAndXmllintReadBack) {
    // Every byte alone, then sequences of several: sound ones, the two non-characters, a surrogate, cut ones.
    std::string value;
    std::string expected;
    for (int byte = 1; byte < 256; ++byte) {
        value += static_cast<char>(byte);
        const bool kept = byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x80);
        expected += kept ? std::string(1, static_cast<char>(byte)) : "\uFFFD";
    }
    value += std::string(1, '\0') + "\r\n é€😀 \xEF\xBF\xBE\xEF\xBF\xBF\xED\xA0\x80 \xE2\x82 \xF0\x9F\x98";
    expected += "\uFFFD\r\n é€😀 \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD \uFFFD \uFFFD";

    std::ostringstream out;
    XML_WRITER element("e", XML_TEXT_ELEMENT);
    element.add_attribute("a", value);
    element.start(out);
    xml_escape(out, value);
    element.end(out);
    const std::string document = out.str();

    XML_RECORDER recorder;
    EXPECT_EQ(xml_parse(&recorder, document, nullptr), 0);
    EXPECT_EQ(recorder.events, "<e " + expected + '>' + expected + "</e>");
    EXPECT_EQ(brenvox_testing::run_child({"xmllint", "--noout", "-"}, {.input = document}).exit_code, 0);
    EXPECT_EQ(brenvox_testing::output_of({"xmllint", "--xpath", "string(/e/@a)", "-"}, {.input = document}),
              expected + '\n');
}

TEST(XmlWriter, EscapesASpecialByteWhereverItStands) {
    // Long texts are looked at many bytes at a time, and their last bytes again with the ones before them.
    for (size_t length = 1; length <= 80; ++length) {
        for (size_t at = 0; at < length; ++at) {
            for (const auto& [special, entity] : {std::pair{'&', "&amp;"}, {'\x1b', "\uFFFD"}, {'>', "&gt;"}}) {
                std::string text(length, 'x');
                text[at] = special;
                std::ostringstream out;
                xml_escape(out, text);
                EXPECT_EQ(out.str(), std::string(at, 'x') + entity + std::string(length - at - 1, 'x'))
                    << length << ' ' << at;
            }
        }
    }
}

TEST(XmlEncode, ReplacesInvalidBytesAndNeedsRoomForTheNul) {
    const std::string long_text(5000, 'x');
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"aä\xFF", "aä\uFFFD"}, {long_text, long_text}};
    for (const auto& [input, expected] : cases) {
        std::string output(expected.size() + 1, '?');
        size_t length = 9999;
        EXPECT_FALSE(xml_encode_to_utf8(input.data(), input.size(), output.data(), expected.size(), &length));
        EXPECT_EQ(length, 9999U);
        EXPECT_TRUE(xml_encode_to_utf8(input.data(), input.size(), output.data(), output.size(), &length));
        EXPECT_EQ(output, expected + '\0');
        EXPECT_EQ(length, expected.size());
    }
}

}  // namespace
