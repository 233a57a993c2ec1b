#include "trelk/nuk/xml/xml_parse.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <functional>
#include <latch>
#include <thread>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/ktl_zfile.h"
#include "trelk/nuk/xml/tests/xml_recorder.h"
#include "trelk/nuk/xml/tests/xml_reference.h"
#include "trelk/nuk/xml/xml_debug.h"
#include "trelk/nuk/xml/xml_default_root_handler.h"
#include "trelk/nuk/xml/xml_dom_parser.h"
#include "trelk/nuk/xml/xml_error_handler.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view SCHEMA = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="list"><xs:complexType mixed="true"><xs:sequence>
    <xs:element name="n" type="xs:integer" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType></xs:element></xs:schema>)";

constexpr size_t XML_TEXT_LIMIT = 16 << 20;  // for a document of at most a megabyte

struct OUTCOME {
    int errors;
    std::string text;
};

class XmlParse : public testing::Test {
protected:
    XmlParse() { write_file(m_schema, SCHEMA); }

    static OUTCOME by_sax(const char* path, const char* schema, bool encrypted = false) {
        XML_RECORDER recorder;
        const int errors = xml_parse(&recorder, path, schema, encrypted);
        return {errors, recorder.events};
    }

    OUTCOME by_dom(const char* path, const char* schema, bool encrypted = false) {
        XML_ERROR_HANDLER errors;
        const xercesc::DOMDocument* document = m_dom.xml_parse_dom(path, encrypted, schema, &errors);
        const xercesc::DOMElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
        return {static_cast<int>(errors.get_error_count() + errors.get_fatal_error_count()),
                root != nullptr ? XML_BUFFER(root->getTextContent()).c_str() : ""};
    }

    SCRATCH_DIRECTORY m_scratch;
    const std::string m_schema = m_scratch / "with blank é %41/list.xsd";
    XML_DOM_PARSER m_dom;  // shared by the parses of a test, so that a setting left behind shows
};

TEST_F(XmlParse, GivesTheVerdictsOfXmllint) {
    write_file("list.xsd", SCHEMA);
    for (const char* document : {"<list><n>1</n></list>", "<list><n>x</n></list>", "<other/>", "<list><n>", ""}) {
        SCOPED_TRACE(document);
        write_file("in.xml", document);
        const bool valid = run_child({"xmllint", "--noout", "--schema", "list.xsd", "in.xml"}).exit_code == 0;
        const bool well_formed = run_child({"xmllint", "--noout", "in.xml"}).exit_code == 0;
        EXPECT_EQ(by_sax("in.xml", m_schema.c_str()).errors == 0, valid);
        EXPECT_EQ(by_dom("in.xml", m_schema.c_str()).errors == 0, valid);
        EXPECT_EQ(by_sax("in.xml", nullptr).errors == 0, well_formed);
        EXPECT_EQ(by_dom("in.xml", nullptr).errors == 0, well_formed);
    }
    EXPECT_GT(by_sax("missing.xml", nullptr).errors, 0);
}

TEST_F(XmlParse, ReadsCompressedAndEncryptedFilesAndNoticesDamage) {
    write_file("plain.xml", "<list a='ä'>tëxt</list>" + std::string(100000, ' '));
    write_file("gzip.xml", output_of({"gzip", "-c", "plain.xml"}));
    const unsigned char key[16] = {0x01, 0xab};
    ASSERT_TRUE(ktl_encrypt_and_compress_file("plain.xml", "secret.xml", key, true, true));

    cfg_set_value("xml_input_key", "01aB" + std::string(28, '0'));
    for (const char* path : {"plain.xml", "gzip.xml", "secret.xml"}) {
        const OUTCOME outcome = by_sax(path, nullptr, true);
        EXPECT_EQ(outcome.errors, 0) << path;
        EXPECT_EQ(outcome.text, "<list ä>tëxt</list>");
    }
    for (const std::string& wrong : {std::string(32, '1'), std::string(32, 'x'), std::string()}) {
        cfg_set_value("xml_input_key", wrong);
        EXPECT_NE(by_sax("secret.xml", nullptr, true).errors, 0) << wrong;
    }

    // The cut falls into the blanks after the root element, where the parser misses nothing.
    const std::string whole = read_file("gzip.xml");
    std::string wrong_crc = whole;
    wrong_crc[whole.size() - 8] ^= 0x01;
    for (const std::string& damaged : {whole.substr(0, whole.size() - 30), whole.substr(0, whole.size() - 1),
                                       whole.substr(0, whole.size() - 8), wrong_crc}) {
        write_file("cut.xml", damaged);
        EXPECT_EQ(by_sax("cut.xml", nullptr).errors, 1) << whole.size() - damaged.size();
        EXPECT_EQ(by_dom("cut.xml", nullptr).errors, 1) << whole.size() - damaged.size();
    }
}

// A document handed over as a pipe, as `<(command)` hands one, is read once and whole, plain or compressed.
TEST_F(XmlParse, ReadsADocumentThroughAPipe) {
    const std::string document = "<list a='ä'>tëxt</list>" + std::string(70000, ' ');
    write_file("plain.xml", document);
    write_file("gzip.xml", output_of({"gzip", "-c", "plain.xml"}));
    ASSERT_EQ(mkfifo("pipe.xml", 0600), 0);
    for (const char* form : {"plain.xml", "gzip.xml"}) {
        for (const bool dom : {false, true}) {
            CHILD_PROCESS writer({"sh", "-c", std::string("cat ") + form + " > pipe.xml"});
            const OUTCOME outcome = dom ? by_dom("pipe.xml", nullptr) : by_sax("pipe.xml", nullptr);
            EXPECT_EQ(outcome.errors, 0) << form << dom;
            if (!dom) {
                EXPECT_EQ(outcome.text, "<list ä>tëxt</list>") << form;
            }
            EXPECT_EQ(writer.wait().exit_code, 0) << form << dom;
        }
    }
}

TEST_F(XmlParse, LoadsNothingThatADocumentPointsTo) {
    const std::string text = m_scratch / "marker.txt";
    const std::string dtd = m_scratch / "marker.dtd";
    write_file(text, "MARKER");
    write_file(dtd, "<!ENTITY e 'MARKER'>");
    for (const std::string& declaration : {"[<!ENTITY e SYSTEM '" + text + "'>]", "SYSTEM '" + dtd + "'",
                                           "[<!ENTITY % p SYSTEM 'file://" + dtd + "'> %p;]"}) {
        SCOPED_TRACE(declaration);
        write_file("in.xml", "<!DOCTYPE list " + declaration + "><list>&e;</list>");
        for (const char* schema : {m_schema.c_str(), static_cast<const char*>(nullptr)}) {
            EXPECT_GT(by_sax("in.xml", schema).errors, 0);
            EXPECT_THAT(by_sax("in.xml", schema).text, Not(HasSubstr("MARKER")));
            EXPECT_THAT(by_dom("in.xml", schema).text, Not(HasSubstr("MARKER")));
        }
    }
}

TEST_F(XmlParse, StopsAnEntityBomb) {
    std::string document = "<!DOCTYPE list [<!ENTITY e0 'x'>";
    for (int level = 1; level <= 40; ++level) {
        const std::string lower = "&e" + std::to_string(level - 1) + ';';
        document += "<!ENTITY e" + std::to_string(level) + " '" + lower + lower + "'>";
    }
    write_file("in.xml", document + "]><list>&e40;</list>");
    EXPECT_GT(by_sax("in.xml", nullptr).errors, 0);
    EXPECT_GT(by_dom("in.xml", nullptr).errors, 0);
}

std::string nested(size_t depth) {
    std::string document;
    for (size_t level = 0; level < depth; ++level) {
        document += "<a>";
    }
    for (size_t level = 0; level < depth; ++level) {
        document += "</a>";
    }
    return document;
}

TEST_F(XmlParse, RefusesElementsNestedDeeperThanTenThousand) {
    for (const auto& [depth, refused] : {std::pair{10'000, false}, {10'001, true}, {150'000, true}}) {
        write_file("in.xml", nested(depth));
        EXPECT_EQ(by_sax("in.xml", nullptr).errors != 0, refused) << depth;
        EXPECT_EQ(by_dom("in.xml", nullptr).errors != 0, refused) << depth;
    }
    const std::string deep = nested(10'001);
    XML_RECORDER recorder;
    EXPECT_NE(xml_parse(&recorder, gsl::span<const char>(deep.data(), deep.size()), nullptr), 0);
}

TEST_F(XmlParse, BoundsTheTextThatEntityReferencesExpandTo) {
    const auto document = [](size_t references) {
        std::string text = "<!DOCTYPE list [<!ENTITY e '" + std::string(10'000, 'x') + "'>]><list>";
        for (size_t reference = 0; reference < references; ++reference) {
            text += "&e;";
        }
        return text + "</list>";
    };
    write_file("in.xml", document(100));  // a megabyte
    EXPECT_EQ(by_sax("in.xml", nullptr).text, "<list >" + std::string(1'000'000, 'x') + "</list>");
    EXPECT_EQ(by_dom("in.xml", nullptr).errors, 0);
    write_file("in.xml", document(2000));  // 20 megabytes from 16 kilobytes
    const OUTCOME sax = by_sax("in.xml", nullptr);
    EXPECT_NE(sax.errors, 0);
    EXPECT_LT(sax.text.size(), 20'000'000U);
    EXPECT_GT(by_dom("in.xml", nullptr).errors, 0);
}

using xml_reference::repeat;

TEST_F(XmlParse, BoundsTheTextThatEntityReferencesExpandToInAttributes) {
    const auto document = [](size_t elements, size_t references) {
        const std::string value = repeat("&e;", references);
        return "<!DOCTYPE list [<!ENTITY e '" + std::string(10'000, 'x') + "'>]><list>" +
               repeat("<i a='" + value + "'/>", elements) + "</list>";
    };
    write_file("in.xml", document(1, 10));
    EXPECT_EQ(by_sax("in.xml", nullptr).text, "<list ><i " + std::string(100'000, 'x') + "></i></list>");
    EXPECT_EQ(by_dom("in.xml", nullptr).errors, 0);

    // One value of 100 MB from 40 kB, one of 360 MB from 110 kB, and a hundred of 1 MB each from 40 kB.
    for (const auto& [elements, references] : {std::pair{1, 10'000}, {1, 36'000}, {100, 100}}) {
        SCOPED_TRACE(references);
        write_file("in.xml", document(elements, references));
        const OUTCOME sax = by_sax("in.xml", nullptr);
        EXPECT_EQ(sax.errors, -1);
        EXPECT_LT(sax.text.size(), XML_TEXT_LIMIT);
        EXPECT_GT(by_dom("in.xml", nullptr).errors, 0);
        EXPECT_EQ(m_dom.xml_parse_dom("in.xml", false), nullptr);
    }
    // The parser that refused is as good as new.
    write_file("in.xml", document(1, 10));
    const xercesc::DOMDocument* tree = m_dom.xml_parse_dom("in.xml", false);
    ASSERT_NE(tree, nullptr);
    const xercesc::DOMElement* item = tree->getDocumentElement()->getFirstElementChild();
    EXPECT_EQ(std::u16string_view(item->getAttribute(u"a")), std::u16string(100'000, u'x'));
}

TEST_F(XmlParse, BoundsTheNameLookUpsOfManyElementsBelowDeepOnes) {
    const auto chain = [](size_t depth, std::string_view leaf, size_t leaves) {
        return repeat("<a>", depth) + repeat(leaf, leaves) + repeat("</a>", depth);
    };
    write_file("in.xml", chain(10, "<b/>", 300'000));
    EXPECT_EQ(by_sax("in.xml", nullptr).errors, 0);
    write_file("in.xml", chain(9'999, "<b/>", 1000));
    EXPECT_EQ(by_sax("in.xml", nullptr).errors, 0);

    write_file("in.xml", chain(9'990, "<b/>", 300'000));
    EXPECT_EQ(by_sax("in.xml", nullptr).errors, -1);
    // Without a schema a DOM parse resolves no name spaces, and so looks nothing up.
    EXPECT_EQ(by_dom("in.xml", nullptr).errors, 0);

    std::string mappings = "<r";
    std::string children;
    for (int i = 0; i < 80'000; ++i) {
        mappings += " xmlns:p" + std::to_string(i) + "='u'";
        children += "<p" + std::to_string(i) + ":c/>";
    }
    write_file("in.xml", mappings + '>' + children + "</r>");
    EXPECT_EQ(by_sax("in.xml", nullptr).errors, -1);
}

// Xerces-C resolves a start tag's prefixed attributes against the mappings before the tag reaches us; such a tag is
// refused from its bytes, while it is read, so that even one left unfinished is refused rather than reported as cut
// off.
TEST_F(XmlParse, RefusesManyPrefixedAttributesOverManyMappingsWhileReading) {
    // Each prefix is bound to a name space of its own, so that the attributes differ.
    const auto mapped = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'";
        }
        return text;
    };
    const auto prefixed = [](int count, std::string_view quote = "'") {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += " p" + std::to_string(i) + ":a=" + std::string(quote) + "v" + std::string(quote);
        }
        return text;
    };
    const auto utf16 = [](std::string_view text) {
        std::string wide = "\xFF\xFE";
        for (const char character : text) {
            wide += character;
            wide += '\0';
        }
        return wide;
    };
    const std::string many = mapped(20'000);
    const std::string entity = "<!DOCTYPE r [<!ENTITY e '&#60;e" + prefixed(20'000, "\"") + "/>'>]>";
    const std::pair<std::string, int> cases[] = {
        {"<r" + many + prefixed(20'000) + "/>", -1},
        {"<r" + many + prefixed(20'000), -1},
        {"<r" + many + "><e" + prefixed(20'000), -1},
        {utf16("<?xml version='1.0' encoding='UTF-16'?><r" + many + prefixed(20'000)), -1},
        // An entity's tags cost nothing until it is referenced, which this one never is: cut off.
        {entity + "<r" + many, 1},
        {entity + "<r" + many + ">&e;</r>", -1},
        // Far below: tens of mappings and hundreds of prefixed attributes, on every element.
        {"<r>" + repeat("<e" + mapped(40) + prefixed(40) + "/>", 2'000) + "</r>", 0},
        {"<r" + mapped(2'000) + ">" + repeat("<e" + prefixed(500) + "/>", 20) + "</r>", 0},
        {"<r" + many + prefixed(20), 1},  // cut off, and far from the bound
    };
    for (const auto& [document, outcome] : cases) {
        SCOPED_TRACE(document.substr(0, 60));
        write_file("in.xml", document);
        EXPECT_EQ(by_sax("in.xml", nullptr).errors, outcome);
    }
}

// The watch of the bytes follows the document's tags: what is no tag, and the mappings of closed elements, cost
// nothing; a DTD's defaults may map prefixes, and an entity's tags are costed where it is referenced.
TEST_F(XmlParse, TheWatchOfTheBytesFollowsTheTags) {
    const auto times = [](const std::function<std::string(int)>& part, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += part(i);
        }
        return text;
    };
    const auto prefixed = [&](int count) {
        return times([](int i) { return " p" + std::to_string(i) + ":a='v'"; }, count);
    };
    const auto mapped = [&](int count) {
        return times([](int i) { return " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'"; }, count);
    };
    const std::string many_tags = times([&](int) { return "<e" + mapped(3) + " x='>'>"; }, 100'000);
    const std::pair<std::string, bool> cases[] = {
        {"<r xmlns:p0='u'><!--" + many_tags + "--><![CDATA[" + many_tags + "]]><?pi " + many_tags + "?>" + "<e" +
             prefixed(1) + "/>" + repeat("k:n=v ", 10'000) + "</r>",
         false},
        {"<!DOCTYPE r [<!ENTITY t \"" + many_tags + "\"><!-- '\" ]> -->]><r xmlns:p0='u'><e" + prefixed(1) + "/></r>",
         false},
        {"<r>" + repeat("<s" + mapped(2'000) + "/>", 50) + "<e" + mapped(1) + prefixed(1) + " " +
             times([](int i) { return " p0:b" + std::to_string(i) + "='v'"; }, 20'000) + "/></r>",
         false},
        {"<!DOCTYPE r [<!ATTLIST r" +
             times([](int i) { return " xmlns:p" + std::to_string(i) + " CDATA 'u" + std::to_string(i) + "'"; },
                   20'000) +
             ">]><r" + prefixed(20'000) + "/>",
         true},
        {"<!DOCTYPE r [<!ENTITY e '&#60;e" +
             times([](int i) { return " p" + std::to_string(i) + ":a=\"v\""; }, 20'000) + "/>'>]><r" + mapped(20'000) +
             ">&e;</r>",
         true},
    };
    for (const auto& [document, refused] : cases) {
        SCOPED_TRACE(document.substr(0, 60));
        write_file("in.xml", document);
        const OUTCOME ours = by_sax("in.xml", nullptr);
        EXPECT_EQ(ours.errors, refused ? -1 : 0);
        if (!refused) {
            EXPECT_EQ(xml_reference::plain_sax(document).refused, false);
        }
    }
}

// Each look-up of a name in a DOM walks a list that grows with the different names of the document. Those steps are
// bounded by the document's size: far above what sound documents need, short of floods of short names.
TEST_F(XmlParse, ADomBoundsTheStepsOfItsNameLookUps) {
    const auto numbered = [](std::string_view before, std::string_view after, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += std::string(before) + std::to_string(i) + std::string(after);
        }
        return text;
    };
    const std::pair<std::string, bool> cases[] = {
        {"<e" + numbered(" a", "='v'", 20'000) + "/>", false},
        {"<e" + numbered(" a", "='v'", 60'000) + "/>", false},
        {"<!DOCTYPE r [" + numbered("<!ENTITY e", " 'x'>", 50'000) + "]><r/>", false},
        {"<!DOCTYPE r [" + numbered("<!ATTLIST e", " a CDATA 'x'>", 50'000) + "]><r/>", false},
        {"<e" + numbered(" a", "='v'", 200'000) + "/>", true},
        {"<r>" + numbered("<e", "/>", 200'000) + "</r>", true},
    };
    for (const auto& [document, refused] : cases) {
        SCOPED_TRACE(document.substr(0, 40));
        write_file("in.xml", document);
        EXPECT_EQ(by_sax("in.xml", nullptr).errors, 0);
        EXPECT_EQ(by_dom("in.xml", nullptr).errors != 0, refused);
    }
}

TEST_F(XmlParse, ReportsThroughTheDebugCallback) {
    static std::string log;
    xml_set_msg_local_vdebug_callback([](const char* name, MSG_D_LEVEL level, const char* format, va_list arguments) {
        char text[2000];
        std::vsnprintf(text, sizeof text, format, arguments);
        log += name + std::to_string(level) + ' ' + text + '\n';
        return true;
    });
    write_file("in.xml", "\n<list>");
    by_sax("in.xml", "relative.txt");
    EXPECT_THAT(log, HasSubstr("XML2 Processing file: in.xml\nXML3 Schema file: " + staged_file("relative.xsd")));

    log.clear();
    by_sax("in.xml", nullptr);
    EXPECT_THAT(log, HasSubstr(" at line: 2\nXML3 Parsing resulted in 1 error, 0 warnings\n"));

    m_dom.xml_parse_dom("in.xml", false, "/missing.txt");
    EXPECT_THAT(log, HasSubstr("XML0 XML schema file, /missing.txt, does not exist.\n"));
    EXPECT_THAT(log, HasSubstr(" errors.  Enable level 3 XML debug messages for details.\n"));
}

// The first parse of Xerces-C's DOM parser lets the repeated n33 of this element pass (found by fuzzing); its later
// parses refuse it.
TEST(XmlDom, RefusesARepeatedAttributeInItsFirstParseToo) {
    write_file("in.xml",
               "<r n0='v' n1='v' n2='v' n3='v' n4='v' n5='v' n6='v' n7='v' n8='v' n9='v' n10='v' n11='N11v' n16='v' "
               "n17='v' n18='v' n19='v' n20='v' n2q='v' n22='v' n='v' n24='v' n25='v' n26='v' n27='v' n28='v' n29='v' "
               "n30='v' n31='v' n33='v' n33='v' n78='v'/>");
    XML_DOM_PARSER parser;
    EXPECT_EQ(parser.xml_parse_dom("in.xml", false), nullptr);
    EXPECT_EQ(parser.xml_parse_dom("in.xml", false), nullptr);
}

// Stops a parse at its first fatal error, as callers of Xerces-C do, by throwing what it is told.
class THROWING_HANDLER : public XML_ERROR_HANDLER {
public:
    void error(const xercesc::SAXParseException& problem) override {
        XML_ERROR_HANDLER::error(problem);
        throw problem;
    }
    void fatalError(const xercesc::SAXParseException& problem) override {
        XML_ERROR_HANDLER::fatalError(problem);
        throw problem;
    }
};

TEST_F(XmlParse, ADomParseTellsAHandlerThatThrowsOnceAndThrowsNothing) {
    write_file("in.xml", "<r><a/></r><r/>");
    THROWING_HANDLER errors;
    const xercesc::DOMDocument* document = nullptr;
    EXPECT_NO_THROW(document = m_dom.xml_parse_dom("in.xml", false, nullptr, &errors));
    EXPECT_EQ(errors.get_fatal_error_count(), 1U);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getDocumentElement()->getChildElementCount(), 1U);
}

// Refusals of our own reach such a handler as the parser's errors do, and it stops nothing that has not stopped.
TEST_F(XmlParse, ADomParseTellsAHandlerThatThrowsOfARefusalOnce) {
    const std::string bomb =
        "<!DOCTYPE r [<!ENTITY e '" + std::string(10'000, 'x') + "'>]><r a='" + repeat("&e;", 36'000) + "'/>";
    for (const std::string& document : {repeat("<a>", 10'001) + repeat("</a>", 10'001), bomb}) {
        SCOPED_TRACE(document.substr(0, 30));
        write_file("in.xml", document);
        THROWING_HANDLER errors;
        EXPECT_NO_THROW(m_dom.xml_parse_dom("in.xml", false, nullptr, &errors));
        EXPECT_EQ(errors.get_fatal_error_count(), 1U);
    }
    // An error that the handler throws is not told again as a fatal one.
    write_file("in.xml", "<list><n>x</n></list>");
    THROWING_HANDLER errors;
    EXPECT_NO_THROW(m_dom.xml_parse_dom("in.xml", false, m_schema.c_str(), &errors));
    EXPECT_EQ(errors.get_error_count() + errors.get_fatal_error_count(), 1U);

    // A parser that ran out of memory is replaced whatever its handler did.
    write_file("in.xml", "<r a='b'/>");
    const xercesc::DOMDocument* tree = m_dom.xml_parse_dom("in.xml", false);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(std::u16string_view(tree->getDocumentElement()->getAttribute(u"a")), u"b");
}

class ITEM_HANDLER : public XML_RECORDER {
public:
    using XML_RECORDER::XML_RECORDER;

    void end_element(const char16_t* name) override {
        XML_RECORDER::end_element(name);
        m_parent->increment_error_count();
        get_parser()->setContentHandler(m_parent);
    }
};

TEST(XmlRootHandler, DispatchesByNameInAnyCase) {
    static std::unique_ptr<ITEM_HANDLER> item;
    const XML_ELEMENT_TO_HANDLER_FACTORY table[] = {
        {u"ignored", [](XML_CONTENT_HANDLER*) -> XML_CONTENT_HANDLER* { return nullptr; }},
        {u"item",
         [](XML_CONTENT_HANDLER* parent) -> XML_CONTENT_HANDLER* {
             item = std::make_unique<ITEM_HANDLER>(parent);
             return item.get();
         }},
        {nullptr, nullptr}};
    XML_DEFAULT_ROOT_HANDLER root(nullptr, table);
    const std::string document = "<top><ignored>no</ignored><ITEM a='1'>yes</ITEM>no</top>";

    EXPECT_EQ(xml_parse(&root, document, nullptr), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->events, "<ITEM 1>yes</ITEM>");
    EXPECT_EQ(root.get_parser(), nullptr);
}

TEST(XmlThreads, MakeTheirFirstParseAtOnce) {
    constexpr int THREADS = 8;
    write_file("in.xml", "<list/>");
    std::latch ready(THREADS);
    std::vector<std::jthread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&] {
            ready.arrive_and_wait();
            EXPECT_NE(XML_DOM_PARSER().xml_parse_dom("in.xml", false), nullptr);
            XML_RECORDER recorder;
            EXPECT_EQ(xml_parse(&recorder, "in.xml", nullptr, false), 0);
        });
    }
}

}  // namespace
