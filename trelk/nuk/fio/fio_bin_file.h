#pragma once

#include <iosfwd>

#include "trelk/nuk/fio/fio_export.h"

// Integers in a layout that does not depend on the host: least significant byte first, 1 byte for a char, 2 for a
// short, and 4 for an int and also for a long. The caller owns the stream, keeps it alive and checks its state.

// A value that the stream ends inside has zeros for its missing bytes.
class FIO_EXPORT FIO_BIN_IFILE {
public:
    explicit FIO_BIN_IFILE(std::istream& stream) : m_stream(stream) {}
    FIO_BIN_IFILE(const FIO_BIN_IFILE&) = default;
    FIO_BIN_IFILE& operator=(const FIO_BIN_IFILE&) = delete;

    FIO_BIN_IFILE& operator>>(char& value);
    FIO_BIN_IFILE& operator>>(short& value);
    FIO_BIN_IFILE& operator>>(unsigned short& value);
    FIO_BIN_IFILE& operator>>(int& value);
    FIO_BIN_IFILE& operator>>(unsigned int& value);
    FIO_BIN_IFILE& operator>>(long& value);
    FIO_BIN_IFILE& operator>>(unsigned long& value);

    std::istream& get_stream() const { return m_stream; }

private:
    std::istream& m_stream;
};

// A long that does not fit into 4 bytes is not written and sets the stream's fail bit.
class FIO_EXPORT FIO_BIN_OFILE {
public:
    explicit FIO_BIN_OFILE(std::ostream& stream) : m_stream(stream) {}
    FIO_BIN_OFILE(const FIO_BIN_OFILE&) = default;
    FIO_BIN_OFILE& operator=(const FIO_BIN_OFILE&) = delete;

    FIO_BIN_OFILE& operator<<(char value);
    FIO_BIN_OFILE& operator<<(short value);
    FIO_BIN_OFILE& operator<<(unsigned short value);
    FIO_BIN_OFILE& operator<<(int value);
    FIO_BIN_OFILE& operator<<(unsigned int value);
    FIO_BIN_OFILE& operator<<(long value);
    FIO_BIN_OFILE& operator<<(unsigned long value);

    std::ostream& get_stream() const { return m_stream; }

private:
    std::ostream& m_stream;
};
