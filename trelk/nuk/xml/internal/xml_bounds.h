// What one document may ask of a parse. Every bound is far beyond what sound documents need, and each keeps a parse of
// a few megabytes well under a second, or ends it soon with an error, whatever the document's shape:
// - Elements nest at most XML_MAX_NESTING levels: Xerces-C's own walks of a DOM (getTextContent, cloneNode, the
//   serializer) recurse once for each level and would overflow a thread's stack long before memory runs out.
// - The text of a document, attribute values included, may be at most XML_TEXT_PER_BYTE times as long as the document
//   has bytes (and at least XML_TEXT_FLOOR units); only entity references can make it longer than the document. An
//   attribute value is expanded whole before anything of it is seen, so that one is also held by the size of the
//   memory that the parser asks for at once.
// - Where a parse resolves name spaces (SAX always, DOM with a schema), Xerces-C does so for every element and every
//   prefixed attribute by walking down the stack of open elements and through each level's prefix mappings
//   (ElemStack::mapPrefixToURI). The steps of those walks are counted against XML_LOOK_UPS_PER_BYTE for each byte of
//   the document (and XML_LOOK_UP_FLOOR bytes at least): a document of leaves below a chain of thousands of open
//   elements would otherwise cost time in the product of the two. Xerces-C resolves the prefixed attributes of a
//   start tag before anything of the tag reaches us, so the bytes themselves are watched as they are read: a tag's
//   prefixed attributes times the prefix mappings met so far (and the depth) may not cross the same budget.
// - A DOM keeps its names in a table of a fixed number of lists, so that its cost grows with the square of the number
//   of different names; a DOM parse takes at most XML_MAX_NAMES of them.
// Besides, the DOM parser's first parse of a document lets a repeated attribute pass when its element has many (its
// later parses refuse it), so repeated attributes are refused here.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/InputSource.hpp>

inline constexpr uint32_t XML_MAX_NESTING = 10000;
inline constexpr uint64_t XML_TEXT_PER_BYTE = 16;
inline constexpr uint64_t XML_TEXT_FLOOR = uint64_t{1} << 20;
inline constexpr uint64_t XML_LOOK_UPS_PER_BYTE = 32;
inline constexpr uint64_t XML_LOOK_UP_FLOOR = uint64_t{4} << 20;
inline constexpr size_t XML_MAX_NAMES = 20000;

// Thrown from inside a parse when a document crosses a bound, or has a fault that Xerces-C lets pass; what() tells
// which.
class XML_REFUSED : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Watches text for what the name-space resolution of its start tags will cost, without parsing it: every name before
// an '=' that starts with "xmlns" counts as a prefix mapping, every other one with a colon (or a reference) in it as a
// prefixed attribute, and a tag runs from one '<' to the next. Values and text can only add to the counts, so that
// the estimate of a tag's cost is never below what resolving it costs.
class XML_PREFIX_WATCH {
public:
    // The bytes as they are read; the first ones tell how wide a character is.
    void bytes(const unsigned char* data, size_t count);
    // The replacement text of an entity, whose tags are met wherever it is referenced.
    void entity(const XMLCh* text);

    // The largest cost of resolving one tag so far.
    uint64_t cost() const;

private:
    struct LEXER {
        uint64_t prefixed = 0;  // of the current tag
        uint32_t name = 0;      // units of the current name
        bool mapping = true;    // the current name starts with "xmlns" so far
        bool colon = false;
        bool after_less = false;
        uint32_t last = 0;
        // The name before the next '=': 0 none, 1 a mapping, 2 prefixed, 3 other.
        uint8_t pending = 0;
    };
    void unit(LEXER& lexer, uint32_t character, bool entity);

    int m_width = -1;  // bytes of a character: -1 not known yet, 0 not watched
    bool m_big_endian = false;
    unsigned char m_partial[4] = {};
    size_t m_partial_count = 0;
    LEXER m_document;
    uint64_t m_mappings = 0;
    uint64_t m_depth = 0;
    uint64_t m_tag_cost = 0;
    uint64_t m_entity_prefixed = 0;  // the most in one tag of any entity
};

// An input source that counts the bytes that the streams of another source deliver, and, once asked to, watches them
// for the cost of resolving name spaces. The other source must outlive it.
class XML_COUNTED_SOURCE final : public xercesc::InputSource {
public:
    explicit XML_COUNTED_SOURCE(const xercesc::InputSource& source);

    xercesc::BinInputStream* makeStream() const override;
    uint64_t bytes() const { return m_bytes; }

    // The prefixes of the document, or null while the parse does not resolve name spaces.
    XML_PREFIX_WATCH* prefixes() const { return m_prefixes.get(); }
    void watch_prefixes() const { m_prefixes = std::make_unique<XML_PREFIX_WATCH>(); }
    // Throws XML_REFUSED when one tag costs more than the look-up budget.
    void check_prefixes() const;

private:
    const xercesc::InputSource& m_source;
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
    void entity(const XMLCh* replacement);

    // Remembers the reason and throws xercesc::OutOfMemoryException, which is what Xerces-C expects of its memory.
    void allocation(size_t bytes);

    // Why an xercesc::OutOfMemoryException was thrown, or null when it was not ours.
    const char* memory_refused() const { return m_memory_refused; }

private:
    uint64_t text_bound() const;
    static void refuse_repeated(const XMLCh* element, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                                XMLSize_t count);

    const XML_COUNTED_SOURCE& m_source;
    const bool m_resolves_name_spaces;
    const bool m_builds_tree;
    uint64_t m_units = 0;
    uint64_t m_look_ups = 0;
    uint64_t m_mappings = 0;                 // prefix mappings of the open elements
    std::vector<uint32_t> m_level_mappings;  // those of each open element
    struct NAME_HASH : std::hash<std::u16string_view> {
        using is_transparent = void;
    };
    std::unordered_set<std::u16string, NAME_HASH, std::equal_to<>> m_names;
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
