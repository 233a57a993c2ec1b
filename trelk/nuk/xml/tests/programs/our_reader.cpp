// Reads a file with our SAX or DOM parse and answers as xml_plain_reader does:
//     xml_our_reader sax|dom FILE TRACE
// prints "accepted" or "refused", the processor seconds and the peak resident kilobytes, and the reason of a refusal.
#include <sys/resource.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>

#include "trelk/nuk/xml/tests/xml_trace.h"
#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_debug.h"
#include "trelk/nuk/xml/xml_dom_parser.h"
#include "trelk/nuk/xml/xml_parse.h"

namespace {

std::string g_reason;

class TRACING_HANDLER : public XML_CONTENT_HANDLER {
public:
    using XML_CONTENT_HANDLER::characters;

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override {
        xml_trace::add_start(trace, xml_trace::utf8(name), attributes);
    }
    void end_element(const char16_t* name) override { trace += "</" + xml_trace::utf8(name) + '>'; }
    void characters(const char* text, unsigned int length) override { trace.append(text, length); }

    std::string trace;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s sax|dom FILE TRACE\n", argv[0]);
        return 2;
    }
    xml_set_msg_local_vdebug_callback([](const char*, MSG_D_LEVEL, const char* format, va_list arguments) {
        if (std::string_view(format).starts_with("Xerces Exception") ||
            std::string_view(format).starts_with("Fatal Error")) {
            char text[1000];
            std::vsnprintf(text, sizeof text, format, arguments);
            g_reason = text;
        }
        return true;
    });
    const std::string mode = argv[1];
    bool refused = false;
    std::string trace;
    if (mode == "sax") {
        TRACING_HANDLER handler;
        refused = xml_parse(&handler, argv[2], nullptr, false) != 0;
        trace = handler.trace;
    } else {
        XML_DOM_PARSER parser;
        const xercesc::DOMDocument* document = parser.xml_parse_dom(argv[2], false);
        refused = document == nullptr;
        if (!refused) {
            trace = xml_trace::tree_trace(document);
        }
    }
    std::ofstream(argv[3], std::ios::binary) << trace;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %.3f %ld %s\n", refused ? "refused" : "accepted",
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss, g_reason.c_str());
    return 0;
}
