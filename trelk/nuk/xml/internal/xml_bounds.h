// What one document may ask of a parse. Each bound is expressed against the size of the document, far above what
// plain Xerces-C needs for sound documents of that size, so that sound input never meets it, while floods of every
// shape are stopped in time and memory that grow with the size of the document alone. Xerces-C's own security manager
// bounds the number of entity expansions (billion laughs); these bound what it leaves:
// - Elements nest at most XML_MAX_NESTING levels: Xerces-C's own walks of a DOM (getTextContent, cloneNode, the
//   serializer) recurse once for each level and would overflow a thread's stack long before memory runs out.
// - The text that entity references expand to, attribute values included, may be at most XML_TEXT_PER_BYTE times as
//   long as the document has bytes (and XML_TEXT_FLOOR units at least): a few references to a long entity make a
//   quadratic flood that Xerces-C's count of expansions lets pass. An attribute value is expanded whole before
//   anything of it is seen, so that one is also held by the size of the memory that the parser asks for at once.
//   Attribute values that a DTD defaults are counted apart, against the same factor: every element of the type gets
//   them, and in a DOM each is a copy.
// - Where a parse resolves name spaces (SAX always, DOM with a schema), Xerces-C does so for every element and every
//   prefixed attribute by walking down the stack of open elements and through each level's prefix mappings
//   (ElemStack::mapPrefixToURI). The steps of those walks over the whole document are counted against
//   XML_ELEMENT_LOOK_UPS_PER_BYTE for each of its bytes (and XML_ELEMENT_LOOK_UP_FLOOR bytes at least): a document of
//   leaves below a chain of ten thousand open elements would otherwise cost time in the product of the two, while
//   one of leaves below a chain of three thousand, or below a root of five thousand mappings, takes about 500 steps a
//   byte, and Xerces-C about a nanosecond or two a step. Xerces-C resolves the prefixed attributes of a start tag
//   before anything of the tag reaches us, so the tags are also followed in the bytes as they are read; the steps of
//   one tag, which cost a few times as much, are counted against XML_LOOK_UPS_PER_BYTE (and XML_LOOK_UP_FLOOR bytes
//   at least).
// - A DOM keeps its names in a table of a fixed number of lists, so that each look-up walks a list that grows with
//   the number of different names. The steps of those walks are counted against XML_NAME_STEPS_PER_BYTE for each byte.
// Besides, the DOM parser's first parse of a document lets a repeated attribute pass when its element has many (its
// later parses refuse it), so repeated attributes are refused here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/InputSource.hpp>

inline constexpr uint32_t XML_MAX_NESTING = 10000;
inline constexpr uint64_t XML_TEXT_PER_BYTE = 256;
inline constexpr uint64_t XML_TEXT_FLOOR = uint64_t{64} << 10;
inline constexpr uint64_t XML_LOOK_UPS_PER_BYTE = 32;
inline constexpr uint64_t XML_LOOK_UP_FLOOR = uint64_t{4} << 20;
inline constexpr uint64_t XML_ELEMENT_LOOK_UPS_PER_BYTE = 512;
inline constexpr uint64_t XML_ELEMENT_LOOK_UP_FLOOR = uint64_t{1} << 20;
inline constexpr uint64_t XML_NAME_STEPS_PER_BYTE = 16;
inline constexpr uint64_t XML_NAME_STEP_FLOOR = uint64_t{1} << 20;
inline constexpr uint64_t XML_DOM_NAME_LISTS = 257;  // of Xerces-C's DOM documents

// Thrown from inside a parse when a document crosses a bound, or has a fault that Xerces-C lets pass; what() tells
// which.
class XML_REFUSED : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Follows the tags of a document in its bytes as they are read, ahead of the parse, for what resolving the name spaces
// of one start tag will cost: its prefixed attributes times the levels and prefix mappings that the look-up of each
// walks. It knows what is no tag (text, comments, CDATA sections, processing instructions, the document type) and
// takes back the mappings of an element when it ends. An attribute that a DTD defaults may map a prefix too, so every
// "xmlns" name in the document type counts as a mapping of every tag.
class XML_PREFIX_WATCH {
public:
    // The bytes as they are read; the first ones tell how wide a character is.
    void bytes(const unsigned char* data, size_t count);
    // A text as if it were a document, such as an entity's replacement text: where it is referenced it meets the
    // open elements and mappings there, and its own tags add theirs.
    void text(const XMLCh* text);

    // The largest cost of resolving one tag so far, where the tags meet as many open elements and mappings besides.
    uint64_t cost() const { return m_tag_cost; }
    // The most prefixed attributes in one tag so far.
    uint64_t most_prefixed() const { return m_most_prefixed; }
    // The "xmlns" names of the document type so far.
    uint64_t default_mappings() const { return m_default_mappings; }

private:
    enum class STATE : uint8_t {
        TEXT,
        LESS,
        BANG,
        BANG_DASH,
        COMMENT,
        CDATA,
        PI,
        DOCTYPE,
        DOCTYPE_QUOTE,
        DOCTYPE_LESS,
        DOCTYPE_BANG,
        DOCTYPE_BANG_DASH,
        DOCTYPE_COMMENT,
        DOCTYPE_PI,
        TAG,
        END_TAG,
        VALUE
    };
    void unit(uint32_t character);
    void tag_unit(uint32_t character);
    void attribute_named();
    void end_of_name();

    int m_width = -1;  // bytes of a character: -1 not known yet, 0 not watched
    bool m_big_endian = false;
    unsigned char m_partial[4] = {};
    size_t m_partial_count = 0;

    STATE m_state = STATE::TEXT;
    uint32_t m_quote = 0;        // that ends the value or literal
    uint32_t m_last[2] = {};     // the units before, for the ends of comments, sections and instructions
    size_t m_doctype_depth = 0;  // of '[' in the document type
    uint32_t m_name = 0;         // units of the name being read in a tag
    bool m_mapping_name = true;  // that name is "xmlns" or starts with "xmlns:" so far
    bool m_colon = false;        // that name holds a colon
    uint8_t m_named = 0;         // the name before the next '=': 0 none, 1 a mapping, 2 prefixed, 3 other
    bool m_in_element_name = false;
    bool m_closing_slash = false;  // the last unit of a tag outside a value was '/'
    uint32_t m_xmlns_match = 0;    // units of "xmlns" matched in the document type
    uint64_t m_tag_mappings = 0;
    uint64_t m_tag_prefixed = 0;
    std::vector<uint64_t> m_open;  // mappings of each open element
    uint64_t m_open_mappings = 0;
    uint64_t m_default_mappings = 0;
    uint64_t m_tag_cost = 0;
    uint64_t m_most_prefixed = 0;
};

// An input source that counts the bytes that the streams of another source deliver, and, once asked to, watches them
// for the cost of resolving name spaces. The other source must outlive it.
class XML_COUNTED_SOURCE final : public xercesc::InputSource {
public:
    // The size, where it is known before the parse, lets the bounds of text that comes early be those of the whole.
    XML_COUNTED_SOURCE(const xercesc::InputSource& source, uint64_t size);

    xercesc::BinInputStream* makeStream() const override;
    // Of the document: those read so far, or its size if that is more.
    uint64_t bytes() const { return std::max(m_bytes, m_size); }

    // The prefixes of the document, or null while the parse does not resolve name spaces.
    XML_PREFIX_WATCH* prefixes() const { return m_prefixes.get(); }
    void watch_prefixes() const { m_prefixes = std::make_unique<XML_PREFIX_WATCH>(); }
    // Throws XML_REFUSED when one tag costs more than the look-up budget.
    void check_prefixes() const;

private:
    const xercesc::InputSource& m_source;
    const uint64_t m_size;
    mutable uint64_t m_bytes = 0;
    mutable std::unique_ptr<XML_PREFIX_WATCH> m_prefixes;
};

// The counts of one parse.
class XML_BOUNDS {
public:
    // Name look-ups are counted where the parse resolves name spaces, and names where it builds a DOM.
    XML_BOUNDS(const XML_COUNTED_SOURCE& source, bool resolves_name_spaces, bool builds_tree)
        : m_source(source), m_resolves_name_spaces(resolves_name_spaces), m_builds_tree(builds_tree) {
        if (resolves_name_spaces) {
            source.watch_prefixes();
        }
    }

    // These throw XML_REFUSED.
    void start_element(const XMLCh* name, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count);
    void end_element();
    void text(uint64_t units);
    void name(const XMLCh* name);
    // A general entity's declaration, and a reference to it in content, whose tags are resolved where it stands.
    void entity(const XMLCh* name, const XMLCh* replacement);
    void entity_reference(const XMLCh* name);

    // Remembers the reason and throws xercesc::OutOfMemoryException, which is what Xerces-C expects of its memory.
    void allocation(size_t bytes);

    // Why an xercesc::OutOfMemoryException was thrown, or null when it was not ours.
    const char* memory_refused() const { return m_memory_refused; }

private:
    uint64_t text_bound() const;
    void check_look_ups(uint64_t look_ups, uint64_t per_byte, uint64_t floor) const;
    static void refuse_repeated(const XMLCh* element, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                                XMLSize_t count);

    struct NAME_HASH : std::hash<std::u16string_view> {
        using is_transparent = void;
    };
    // What resolving the tags of an entity's text costs beyond the open elements and mappings where it stands.
    struct ENTITY_TAGS {
        uint64_t most_prefixed = 0;
        uint64_t own_cost = 0;
    };

    const XML_COUNTED_SOURCE& m_source;
    const bool m_resolves_name_spaces;
    const bool m_builds_tree;
    uint64_t m_units = 0;          // of text and the values of attributes in the document
    uint64_t m_default_units = 0;  // of attribute values that a DTD defaults
    uint64_t m_look_ups = 0;
    uint64_t m_mappings = 0;                 // prefix mappings of the open elements
    std::vector<uint32_t> m_level_mappings;  // those of each open element
    // Each name of a DOM with the count of names before it, which tells how far down its list it lies.
    std::unordered_map<std::u16string, uint64_t, NAME_HASH, std::equal_to<>> m_names;
    uint64_t m_name_steps = 0;
    std::unordered_map<std::u16string, ENTITY_TAGS, NAME_HASH, std::equal_to<>> m_entities;
    const char* m_memory_refused = nullptr;
};

// Xerces-C's own memory, with each request held against the bounds of the parse under way, if any.
class XML_BOUNDED_MEMORY final : public xercesc::MemoryManager {
public:
    void set_bounds(XML_BOUNDS* bounds) { m_bounds = bounds; }

    xercesc::MemoryManager* getExceptionMemoryManager() override;
    void* allocate(XMLSize_t size) override;
    void deallocate(void* pointer) override;

private:
    XML_BOUNDS* m_bounds = nullptr;
};

// The readers of xml_parse and XML_DOM_PARSER, with the bounds of the parse under way, if any. The callbacks count
// and then hand on to the base.
template <class BASE>
class XML_BOUNDED final : public BASE {
public:
    explicit XML_BOUNDED(XML_BOUNDED_MEMORY& memory);

    void set_bounds(XML_BOUNDS* bounds) {
        m_bounds = bounds;
        m_closing_empty = false;
    }

    void startElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, const XMLCh* prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count, bool is_empty,
                      bool is_root) override;
    void endElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, bool is_root,
                    const XMLCh* prefix) override;
    void docCharacters(const XMLCh* text, XMLSize_t length, bool is_cdata) override;
    void startEntityReference(const xercesc::XMLEntityDecl& declaration) override;
    void ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool is_cdata) override;
    void entityDecl(const xercesc::DTDEntityDecl& declaration, bool is_parameter, bool is_ignored) override;
    void notationDecl(const xercesc::XMLNotationDecl& declaration, bool is_ignored) override;
    void startAttList(const xercesc::DTDElementDecl& declaration) override;
    void attDef(const xercesc::DTDElementDecl& element, const xercesc::DTDAttDef& attribute, bool ignoring) override;

private:
    XML_BOUNDS* m_bounds = nullptr;
    // Set while the base reports an empty element, which it may close itself through endElement.
    bool m_closing_empty = false;
};

using XML_BOUNDED_SAX_READER = XML_BOUNDED<xercesc::SAX2XMLReaderImpl>;
using XML_BOUNDED_DOM_PARSER = XML_BOUNDED<xercesc::XercesDOMParser>;
