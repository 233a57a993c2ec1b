#pragma once

#include <ios>
#include <memory>
#include <streambuf>
#include <string>

// Reads a plain file whose first bytes were already taken from it, to tell its form: it gives those bytes first and
// then the rest, so that a file which can be read only once, such as a pipe, reads whole. It reads the file in blocks
// of its own, so that a reader that takes a character at a time costs no call into the file for each; the file is
// then ahead of the reader by what is left of the block, which seeks allow for. One character read before can always
// be put back.
class KTL_PLAIN_STREAMBUF : public std::streambuf {
public:
    // `file` is not owned and must last until the next open, positioned just behind `taken`.
    void open(std::string taken, std::streambuf* file);

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* bytes, std::streamsize count) override;
    std::streamsize showmanyc() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    int sync() override;

private:
    static constexpr std::streamsize BLOCK_SIZE = 64 * 1024;

    // Empties the block; the file's position is the reader's again.
    void forget_block();
    void make_block();

    std::string m_taken;              // the first get area
    std::unique_ptr<char[]> m_block;  // one character kept for putting back, then a block of the file
    std::streambuf* m_file = nullptr;
};
