// XML documents through the SAX parser, from memory and from a file, which may also be compressed.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_parse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

namespace {

class COUNTER : public XML_CONTENT_HANDLER {
public:
    void start_element(const char16_t* /*name*/, const xercesc::Attributes& attributes) override {
        ++m_elements;
        XML_BUFFER buffer;
        m_length += std::string(get_attribute_value(attributes, u"name", buffer)).size();
        for (XMLSize_t index = 0; index < attributes.getLength(); ++index) {
            m_length +=
                std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(attributes.getQName(index)));
        }
    }
    void end_element(const char16_t* /*name*/) override { --m_elements; }
    void characters(const char* text, unsigned int length) override {
        m_length += length;
        if (text[length] != '\0') {
            __builtin_trap();  // the text must come with its closing NUL
        }
    }

private:
    long m_elements = 0;
    size_t m_length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    COUNTER from_memory;
    (void)xml_parse(&from_memory, gsl::span<const char>(reinterpret_cast<const char*>(data), size), nullptr);
    const std::string path = fuzz_write_file("input.xml", {data, size});
    COUNTER from_file;
    (void)xml_parse(&from_file, path.c_str(), nullptr, false);
    return 0;
}
