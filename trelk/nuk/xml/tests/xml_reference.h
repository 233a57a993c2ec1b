// What plain Xerces-C makes of a document beside what our parses make of it, in forms that compare as text.
//
// The plain readers have our settings that keep a parse from loading files (no entity or DTD is fetched) and Xerces-C's
// own bound on entity expansions, but none of our bounds. Used by the tests and the fuzz targets.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "trelk/nuk/xml/tests/xml_trace.h"
#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_debug.h"
#include "trelk/nuk/xml/xml_dom_parser.h"
#include "trelk/nuk/xml/xml_error_handler.h"
#include "trelk/nuk/xml/xml_input_source.h"
#include "trelk/nuk/xml/xml_parse.h"

namespace xml_reference {

// What a parse reported, and what it made: SAX events or a tree, written as "<name q=v>text</name>".
struct OUTCOME {
    bool refused = false;
    std::string trace;

    bool operator==(const OUTCOME&) const = default;
};

inline std::string utf8(const XMLCh* text) {
    return text != nullptr ? XML_BUFFER(text).c_str() : "";
}

inline std::string utf8(const XMLCh* text, XMLSize_t length) {
    return utf8(std::u16string(text, length).c_str());
}

inline void add_start(std::string& trace, const XMLCh* name, const xercesc::Attributes& attributes) {
    trace += '<' + utf8(name);
    for (XMLSize_t index = 0; index < attributes.getLength(); ++index) {
        trace += ' ' + utf8(attributes.getQName(index)) + "=\"" + utf8(attributes.getValue(index)) + '"';
    }
    trace += '>';
}

// Our road: a content handler that writes the trace.
class TRACING_HANDLER : public XML_CONTENT_HANDLER {
public:
    using XML_CONTENT_HANDLER::characters;

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override {
        add_start(trace, name, attributes);
    }
    void end_element(const char16_t* name) override { trace += "</" + utf8(name) + '>'; }
    void characters(const char* text, unsigned int length) override { trace.append(text, length); }

    std::string trace;
};

// The plain road: the same trace from Xerces-C's own callbacks, and the verdict of its error callbacks.
class PLAIN_HANDLER : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh*, const XMLCh* local_name, const XMLCh*,
                      const xercesc::Attributes& attributes) override {
        add_start(trace, local_name, attributes);
        deepest = std::max(deepest, ++depth);
    }
    void endElement(const XMLCh*, const XMLCh* local_name, const XMLCh*) override {
        trace += "</" + utf8(local_name) + '>';
        --depth;
    }
    void characters(const XMLCh* text, XMLSize_t length) override { trace += utf8(text, length); }
    void error(const xercesc::SAXParseException&) override { refused = true; }
    void fatalError(const xercesc::SAXParseException&) override { refused = true; }

    std::string trace;
    bool refused = false;
    size_t depth = 0;
    size_t deepest = 0;
};

// Xerces-C must be initialised while one lives.
class PLATFORM {
public:
    PLATFORM() { xercesc::XMLPlatformUtils::Initialize(); }
    ~PLATFORM() { xercesc::XMLPlatformUtils::Terminate(); }
    PLATFORM(const PLATFORM&) = delete;
    PLATFORM& operator=(const PLATFORM&) = delete;
};

inline OUTCOME ours_sax(std::string_view document) {
    TRACING_HANDLER handler;
    const int errors = xml_parse(&handler, gsl::span<const char>(document.data(), document.size()), nullptr);
    return {errors != 0, handler.trace};
}

inline OUTCOME plain_sax(std::string_view document, size_t* deepest = nullptr) {
    const PLATFORM platform;
    xercesc::SecurityManager limits;
    PLAIN_HANDLER handler;
    {
        const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
        reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &limits);
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(),
                                                u"document");
        try {
            reader->parse(source);
        } catch (const xercesc::XMLException&) {
            handler.refused = true;
        } catch (const xercesc::SAXException&) {
            handler.refused = true;
        }
    }
    if (deepest != nullptr) {
        *deepest = handler.deepest;
    }
    return {handler.refused, handler.trace};
}

using xml_trace::tree_trace;

// A text made of a part repeated.
inline std::string repeat(std::string_view part, size_t count) {
    std::string text;
    text.reserve(part.size() * count);
    for (size_t i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

// With an error handler of its own, or without one, when the verdict is whether a document came back.
inline OUTCOME ours_dom(XML_DOM_PARSER& parser, const std::string& path, bool with_handler) {
    XML_ERROR_HANDLER errors;
    const xercesc::DOMDocument* document =
        parser.xml_parse_dom(path.c_str(), false, nullptr, with_handler ? &errors : nullptr);
    const std::string trace = document != nullptr ? tree_trace(document) : "";
    if (!with_handler) {
        return {document == nullptr, trace};
    }
    return {errors.get_error_count() + errors.get_fatal_error_count() != 0, trace};
}

// The verdict of a second parse: the first parse of a DOM parser lets a repeated attribute pass where its element has
// many, later ones refuse it.
inline OUTCOME plain_dom(std::string_view document) {
    const PLATFORM platform;
    xercesc::SecurityManager limits;
    xercesc::XercesDOMParser parser;
    parser.setDisableDefaultEntityResolution(true);
    parser.setLoadExternalDTD(false);
    parser.setSecurityManager(&limits);
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(),
                                            u"document");
    PLAIN_HANDLER handler;
    for (int parse = 0; parse < 2; ++parse) {
        handler.trace.clear();
        handler.refused = false;
        parser.setErrorHandler(&handler);
        try {
            parser.parse(source);
        } catch (const xercesc::XMLException&) {
            handler.refused = true;
        } catch (const xercesc::SAXException&) {
            handler.refused = true;
        } catch (const xercesc::DOMException&) {
            handler.refused = true;
        }
    }
    const xercesc::DOMDocument* tree = parser.getDocument();
    return {handler.refused, tree != nullptr ? tree_trace(tree) : ""};
}

// What plain Xerces-C makes of a document in a child of this process that may spend `seconds` of processor time and
// `megabytes` of memory besides what it has; nothing when it did not end within them. `deepest` is how deep the
// elements of the document nest, as far as plain Xerces-C read it.
inline std::optional<OUTCOME> plain_within_budget(std::string_view document, bool tree, rlim_t seconds,
                                                  rlim_t megabytes, size_t& deepest) {
    int ends[2];
    if (pipe(ends) != 0) {
        std::abort();
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        unsigned long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r"); statm != nullptr) {
            if (std::fscanf(statm, "%lu", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const rlimit cpu{seconds, seconds};
        const rlim_t memory = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (megabytes << 20);
        const rlimit space{memory, memory};
        if (pages == 0 || setrlimit(RLIMIT_CPU, &cpu) != 0 || setrlimit(RLIMIT_AS, &space) != 0) {
            _exit(2);
        }
        // The child is a copy of the caller: what runs out of memory must end it here, not unwind into the caller's
        // own code (a test runner or a fuzzing loop) in the child.
        size_t depth = 0;
        OUTCOME outcome;
        try {
            outcome = plain_sax(document, &depth);
            if (tree) {
                outcome = plain_dom(document);
            }
        } catch (...) {
            _exit(3);
        }
        std::string answer(1, outcome.refused ? 'r' : 'a');
        answer.append(reinterpret_cast<const char*>(&depth), sizeof depth);
        answer += outcome.trace;
        for (std::string_view rest = answer; !rest.empty();) {
            const ssize_t written = write(ends[1], rest.data(), rest.size());
            if (written <= 0) {
                _exit(2);
            }
            rest.remove_prefix(static_cast<size_t>(written));
        }
        _exit(0);
    }
    close(ends[1]);
    std::string answer;
    char buffer[65536];
    ssize_t count = 0;
    while ((count = read(ends[0], buffer, sizeof buffer)) != 0) {
        if (count > 0) {
            answer.append(buffer, static_cast<size_t>(count));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.size() < 1 + sizeof deepest) {
        return std::nullopt;
    }
    std::memcpy(&deepest, answer.data() + 1, sizeof deepest);
    return OUTCOME{answer[0] == 'r', answer.substr(1 + sizeof deepest)};
}

// The document that a file holds, as our parses read it: a compressed file is read decompressed. Empty, and
// *damaged set, when the file cannot be decoded.
inline std::string decoded_file(const std::string& path, bool& damaged) {
    const PLATFORM platform;
    damaged = false;
    XML_INPUT_STREAM stream(path.c_str(), false, &damaged);
    std::string document;
    XMLByte buffer[4096];
    while (const XMLSize_t count = stream.readBytes(buffer, sizeof buffer)) {
        document.append(reinterpret_cast<const char*>(buffer), count);
    }
    return damaged ? "" : document;
}

// The library's debug messages since the caller last cleared them, once record_message is installed as the callback.
inline std::string& recorded_messages() {
    static std::string messages;
    return messages;
}

inline bool record_message(const char*, MSG_D_LEVEL, const char* format, va_list arguments) {
    char text[1000];
    std::vsnprintf(text, sizeof text, format, arguments);
    recorded_messages() += text;
    recorded_messages() += '\n';
    return true;
}

// True when the debug messages of a parse tell that it crossed one of our bounds or Xerces-C's bound on entity
// expansions, where plain Xerces-C may go on.
inline bool tells_of_a_bound(std::string_view messages) {
    for (const std::string_view bound :
         {"nested too deeply", "look-ups are too many", "expand to too much text", "defaults are too long",
          "names take too long", "entity expansions", "Out of memory"}) {
        if (messages.find(bound) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Where our parse met a bound, plain Xerces-C is given a budget of a second and 512 megabytes in a
// child: a document that it reads within them is one that ours must read too, unless its elements nest more deeply
// than ours takes. Empty when the refusal stands, else what is wrong.
inline std::string refusal_by_a_bound_is_wrong(std::string_view document, bool tree, std::string_view messages) {
    size_t deepest = 0;
    const std::optional<OUTCOME> plain = plain_within_budget(document, tree, 1, 512, deepest);
    if (!plain || plain->refused) {
        return "";
    }
    if (messages.find("nested too deeply") != std::string_view::npos && deepest > 10'000) {
        return "";
    }
    return "plain Xerces-C reads within its budget what a bound of ours refuses";
}

}  // namespace xml_reference
