// Files as input of Xerces-C: plain, compressed, or encrypted with the key of the INI variable "xml_input_key"
// (32 hexadecimal digits). Xerces-C must be initialised while these objects live.
#pragma once

#include <memory>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>

#include "trelk/nuk/xml/xml_export.h"

class KTL_ZIFSTREAM;

// A file that cannot be opened reads as empty.
class XML_EXPORT XML_INPUT_STREAM : public xercesc::BinInputStream {
public:
    // Sets *damaged, if given, when the file cannot be decoded, which a parser would take for its end.
    XML_INPUT_STREAM(const char* path, bool encrypted, bool* damaged = nullptr);
    ~XML_INPUT_STREAM() override;

    // The number of bytes delivered so far.
    XMLFilePos curPos() const override { return m_position; }
    XMLSize_t readBytes(XMLByte* buffer, XMLSize_t capacity) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::unique_ptr<KTL_ZIFSTREAM> m_stream;
    XMLFilePos m_position = 0;
    bool* m_damaged;
};

// The path is borrowed. The source must outlive the streams that it makes.
class XML_EXPORT XML_INPUT_SOURCE : public xercesc::InputSource {
public:
    XML_INPUT_SOURCE(const char* path, bool encrypted) : m_path(path), m_encrypted(encrypted) {}

    xercesc::BinInputStream* makeStream() const override;

    // Call it after the parse: reports one fatal error if a stream met data that it could not decode.
    void report_damage(xercesc::ErrorHandler& errors) const;

private:
    const char* m_path;
    bool m_encrypted;
    mutable bool m_damaged = false;
};
