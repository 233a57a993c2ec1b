#include <gtest/gtest.h>

#include "testing/files.h"
#include "trelk/nuk/xml/tests/xml_reference.h"

namespace xml_reference {

void PrintTo(const OUTCOME& outcome, std::ostream* out) {
    *out << (outcome.refused ? "refused: " : "accepted: ") << testing::PrintToString(outcome.trace);
}

}  // namespace xml_reference

namespace {

using namespace brenvox_testing;
using namespace xml_reference;

std::string utf16le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct DOCUMENT {
    const char* name;
    std::string text;
};

// Sound documents of every shape, and broken ones, which both roads must refuse alike.
const std::vector<DOCUMENT>& documents() {
    static const std::vector<DOCUMENT> table = {
        {"flat", "<list><a>1</a><b>2</b><c>3</c></list>"},
        {"empty elements", "<list><item/><item/><item/><item/><item/><item/></list>"},
        {"empty elements among others", "<r><a x='1'/><b><c/><c/><c></c></b><d/><d/><d/><d/><d/></r>"},
        {"deep", repeat("<a>", 5000) + repeat("<b/>", 20) + "text" + repeat("</a>", 5000)},
        {"wide", "<r>" + repeat("<i n='v'/>", 20000) + repeat("<j>t</j>", 5000) + "</r>"},
        {"mixed content", "<p>one <b>two</b> three<br/>four &amp; &lt;five&gt; <![CDATA[<six>]]><!--c--><?pi d?>.</p>"},
        {"attributes", "<e a='1' b=\"two\" c='&quot;&apos;&#10;&#9;x' d='  spaced\n out  ' e=''/>"},
        {"entities",
         "<!DOCTYPE r [<!ENTITY e 'text'><!ENTITY f '&e;-&e;'><!ATTLIST r d CDATA 'default'>]>"
         "<r a='&f;'>&f; &#x263A;&#65;</r>"},
        {"name spaces", "<p:r xmlns:p='urn:a' xmlns='urn:b'><x p:a='1' b='2'/><p:y/><z xmlns=''/></p:r>"},
        {"UTF-16",
         utf16le(u"<?xml version='1.0' encoding='UTF-16'?><r a='\u00e9'>\u00fcn\u00ef \u20ac \U0001F600</r>")},
        {"Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xe9'>\xe4\xf6 \xff</r>"},
        {"empty root", "<r/>"},
        {"nothing", ""},
        {"unclosed", "<r><a></r>"},
        {"two roots", "<r/><r/>"},
        {"undefined entity", "<r>&undefined;</r>"},
        {"unbound prefix", "<p:r/>"},
        {"repeated attribute", "<r a='1' a='2'/>"},
        {"repeated attribute among many",
         "<r n0='v' n1='v' n2='v' n3='v' n4='v' n5='v' n6='v' n7='v' n8='v' n9='v' n10='v' n11='N11v' n16='v' n17='v' "
         "n18='v' n19='v' n20='v' n2q='v' n22='v' n='v' n24='v' n25='v' n26='v' n27='v' n28='v' n29='v' n30='v' "
         "n31='v' n33='v' n33='v' n78='v'/>"},
        {"cut off after empty elements", "<r><a/><a/><a/><a/><a/><b>"},
        {"bad byte", "<r>\xff</r>"},
    };
    return table;
}

TEST(XmlReference, SaxEventsAndVerdictsAreThoseOfPlainXerces) {
    for (const auto& [name, text] : documents()) {
        SCOPED_TRACE(name);
        const OUTCOME plain = plain_sax(text);
        const OUTCOME ours = ours_sax(text);
        EXPECT_EQ(ours.refused, plain.refused);
        EXPECT_EQ(ours.trace, plain.trace);
    }
}

TEST(XmlReference, DomTreesAndVerdictsAreThoseOfPlainXerces) {
    XML_DOM_PARSER parser;  // one for all, so that what a parse leaves behind shows in the next
    for (const auto& [name, text] : documents()) {
        SCOPED_TRACE(name);
        write_file("in.xml", text);
        const OUTCOME plain = plain_dom(text);
        EXPECT_EQ(ours_dom(parser, "in.xml", true), plain);
        // Without a handler of its own the caller learns of a fatal error by getting no document.
        const OUTCOME alone = ours_dom(parser, "in.xml", false);
        EXPECT_EQ(alone.refused, plain.refused);
        EXPECT_EQ(alone.trace, plain.refused ? "" : plain.trace);
    }
}

// The fuzz targets' judge of a refusal by a bound: plain Xerces-C in a child with a budget.
TEST(XmlReference, TheBudgetedChildReadsWhatFitsAndStopsWhatDoesNot) {
    size_t deepest = 0;
    const std::optional<OUTCOME> sound = plain_within_budget("<r><a>1</a><b/></r>", true, 5, 256, deepest);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(*sound, plain_dom("<r><a>1</a><b/></r>"));
    EXPECT_EQ(deepest, 2U);

    const std::string deep = repeat("<a>", 10'001) + repeat("</a>", 10'001);
    EXPECT_TRUE(plain_within_budget(deep, false, 5, 256, deepest).has_value());
    EXPECT_EQ(deepest, 10'001U);
    EXPECT_EQ(refusal_by_a_bound_is_wrong(deep, false, "Elements are nested too deeply"), "");
    EXPECT_NE(refusal_by_a_bound_is_wrong("<r>ok</r>", false, "look-ups are too many"), "");

    // Gigabytes from a few kilobytes: over a budget of a second and 256 MB. The child runs out of memory, and ends
    // there: nothing of the caller's unwinds in it.
    struct WITNESS {
        pid_t caller = getpid();
        ~WITNESS() {
            if (getpid() != caller) {
                write_file("unwound in the child", "");
            }
        }
    };
    {
        const WITNESS witness;
        const std::string flood =
            "<!DOCTYPE r [<!ENTITY e '" + std::string(100'000, 'x') + "'>]><r a='" + repeat("&e;", 40'000) + "'/>";
        EXPECT_FALSE(plain_within_budget(flood, true, 1, 256, deepest).has_value());
        EXPECT_EQ(refusal_by_a_bound_is_wrong(flood, true, "Entity references expand to too much text"), "");
    }
    EXPECT_FALSE(file_exists("unwound in the child"));
}

}  // namespace
