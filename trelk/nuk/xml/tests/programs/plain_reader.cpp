// Reads a file with plain Xerces-C, as a caller of Xerces-C would, within a budget of processor time and memory:
//     xml_plain_reader sax|dom FILE TRACE SECONDS MEGABYTES
// writes the events or the tree to TRACE and prints "accepted" or "refused", the processor seconds and the peak
// resident kilobytes. Past the budget the kernel ends it; the memory is counted beyond what the program has mapped at
// its start (much, under a sanitizer). The reader loads no other file and has Xerces-C's own bound
// on entity expansions.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "trelk/nuk/xml/tests/xml_trace.h"

namespace {

void limit(int resource, rlim_t value) {
    const rlimit bound{value, value};
    if (setrlimit(resource, &bound) != 0) {
        std::perror("setrlimit");
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s sax|dom FILE TRACE SECONDS MEGABYTES\n", argv[0]);
        return 2;
    }
    limit(RLIMIT_CPU, std::strtoul(argv[4], nullptr, 10));
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r");
        statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) {
        return 2;
    } else {
        std::fclose(statm);
    }
    limit(RLIMIT_AS,
          pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{std::strtoul(argv[5], nullptr, 10)} << 20));
    const std::string mode = argv[1];
    bool refused = false;
    std::string trace;
    try {
        xercesc::XMLPlatformUtils::Initialize();
        {
            xercesc::SecurityManager limits;
            const xercesc::LocalFileInputSource source(std::u16string(argv[2], argv[2] + std::strlen(argv[2])).c_str());
            xml_trace::PLAIN_HANDLER handler;
            if (mode == "sax") {
                const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
                reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
                reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &limits);
                reader->setContentHandler(&handler);
                reader->setErrorHandler(&handler);
                reader->parse(source);
                trace = handler.trace;
            } else {
                xercesc::XercesDOMParser parser;
                parser.setDisableDefaultEntityResolution(true);
                parser.setLoadExternalDTD(false);
                parser.setSecurityManager(&limits);
                parser.setErrorHandler(&handler);
                parser.parse(source);
                if (parser.getDocument() != nullptr && !handler.refused) {
                    trace = xml_trace::tree_trace(parser.getDocument());
                }
            }
            refused = handler.refused;
        }
        xercesc::XMLPlatformUtils::Terminate();
    } catch (const xercesc::OutOfMemoryException&) {
        return 3;
    } catch (const xercesc::XMLException&) {
        refused = true;
    } catch (const xercesc::SAXException&) {
        refused = true;
    } catch (const std::bad_alloc&) {
        return 3;
    }
    std::ofstream(argv[3], std::ios::binary) << trace;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %.3f %ld\n", refused ? "refused" : "accepted",
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss);
    return 0;
}
