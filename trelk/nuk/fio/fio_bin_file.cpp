#include "trelk/nuk/fio/fio_bin_file.h"

#include <array>
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>

namespace {

// STORED is the type that the value has in the stream.
template <typename STORED>
STORED read_value(std::istream& stream) {
    std::array<char, sizeof(STORED)> bytes{};
    stream.read(bytes.data(), bytes.size());
    uint32_t bits = 0;
    for (size_t index = 0; index < bytes.size(); ++index) {
        bits |= uint32_t{static_cast<unsigned char>(bytes[index])} << (CHAR_BIT * index);
    }
    return static_cast<STORED>(bits);
}

template <typename STORED, typename VALUE>
void write_value(std::ostream& stream, VALUE value) {
    if (!std::in_range<STORED>(value)) {
        stream.setstate(std::ios::failbit);
        return;
    }
    std::array<char, sizeof(STORED)> bytes{};
    for (size_t index = 0; index < bytes.size(); ++index) {
        bytes[index] = static_cast<char>(static_cast<uint32_t>(value) >> (CHAR_BIT * index));
    }
    stream.write(bytes.data(), bytes.size());
}

}  // namespace

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(char& value) {
    value = read_value<char>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(short& value) {
    value = read_value<int16_t>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(unsigned short& value) {
    value = read_value<uint16_t>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(int& value) {
    value = read_value<int32_t>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(unsigned int& value) {
    value = read_value<uint32_t>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(long& value) {
    value = read_value<int32_t>(m_stream);
    return *this;
}

FIO_BIN_IFILE& FIO_BIN_IFILE::operator>>(unsigned long& value) {
    value = read_value<uint32_t>(m_stream);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(char value) {
    m_stream.put(value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(short value) {
    write_value<int16_t>(m_stream, value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(unsigned short value) {
    write_value<uint16_t>(m_stream, value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(int value) {
    write_value<int32_t>(m_stream, value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(unsigned int value) {
    write_value<uint32_t>(m_stream, value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(long value) {
    write_value<int32_t>(m_stream, value);
    return *this;
}

FIO_BIN_OFILE& FIO_BIN_OFILE::operator<<(unsigned long value) {
    write_value<uint32_t>(m_stream, value);
    return *this;
}
