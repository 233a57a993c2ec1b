#pragma once

#include <ios>
#include <streambuf>
#include <string>

// Reads a plain file whose first bytes were already taken from it, to tell its form: it gives those bytes first and
// then the rest, so that a file which can be read only once, such as a pipe, reads whole. Seeks go to the file.
class KTL_PLAIN_STREAMBUF : public std::streambuf {
public:
    // `file` is not owned and must last until the next open, positioned just behind `taken`.
    void open(std::string taken, std::streambuf* file);

protected:
    int_type underflow() override;
    int_type uflow() override;
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;
    std::streamsize showmanyc() override;
    int_type pbackfail(int_type character) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    int sync() override;

private:
    bool is_taken_left() const { return gptr() < egptr(); }
    void forget_taken() { setg(nullptr, nullptr, nullptr); }

    std::string m_taken;  // the get area while its bytes last
    std::streambuf* m_file = nullptr;
};
