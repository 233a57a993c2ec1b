#include "trelk/nuk/ktl/internal/ktl_plain_streambuf.h"

#include <algorithm>
#include <cstring>

void KTL_PLAIN_STREAMBUF::open(std::string taken, std::streambuf* file) {
    m_taken = std::move(taken);
    m_file = file;
    setg(m_taken.data(), m_taken.data(), m_taken.data() + m_taken.size());
}

void KTL_PLAIN_STREAMBUF::forget_block() {
    setg(nullptr, nullptr, nullptr);
}

void KTL_PLAIN_STREAMBUF::make_block() {
    if (!m_block) {
        m_block = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(BLOCK_SIZE) + 1);
    }
}

KTL_PLAIN_STREAMBUF::int_type KTL_PLAIN_STREAMBUF::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_file == nullptr) {
        return traits_type::eof();
    }
    make_block();
    const bool keeps_one = eback() != nullptr && gptr() > eback();
    if (keeps_one) {
        m_block[0] = gptr()[-1];
    }
    const std::streamsize read = m_file->sgetn(m_block.get() + 1, BLOCK_SIZE);
    if (read <= 0) {
        return traits_type::eof();
    }
    setg(m_block.get() + (keeps_one ? 0 : 1), m_block.get() + 1, m_block.get() + 1 + read);
    return traits_type::to_int_type(*gptr());
}

// What the block holds, then straight from the file into the reader's own memory.
std::streamsize KTL_PLAIN_STREAMBUF::xsgetn(char* bytes, std::streamsize count) {
    const std::streamsize from_block = std::min<std::streamsize>(count, egptr() - gptr());
    if (from_block > 0) {
        std::memcpy(bytes, gptr(), static_cast<size_t>(from_block));
        gbump(static_cast<int>(from_block));
    }
    if (from_block == count || m_file == nullptr) {
        return from_block;
    }
    const std::streamsize direct = std::max<std::streamsize>(m_file->sgetn(bytes + from_block, count - from_block), 0);
    if (direct > 0) {
        // The block is empty now, with the last character read kept before it.
        make_block();
        m_block[0] = bytes[from_block + direct - 1];
        setg(m_block.get(), m_block.get() + 1, m_block.get() + 1);
    }
    return from_block + direct;
}

std::streamsize KTL_PLAIN_STREAMBUF::showmanyc() {
    return m_file != nullptr ? m_file->in_avail() : -1;
}

KTL_PLAIN_STREAMBUF::pos_type KTL_PLAIN_STREAMBUF::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                           std::ios_base::openmode which) {
    if (m_file == nullptr) {
        return pos_type(off_type(-1));
    }
    const off_type ahead = egptr() - gptr();  // the file is ahead of the reader by what is left of the block
    if (direction == std::ios_base::cur && offset == 0) {
        // Only asked where the reader is: the block stays, and so does the character for putting back.
        const pos_type file_position = m_file->pubseekoff(0, direction, which);
        return file_position == pos_type(off_type(-1)) ? file_position : file_position - ahead;
    }
    if (direction == std::ios_base::cur) {
        offset -= ahead;
    }
    const pos_type position = m_file->pubseekoff(offset, direction, which);
    if (position != pos_type(off_type(-1))) {
        forget_block();
    }
    return position;
}

KTL_PLAIN_STREAMBUF::pos_type KTL_PLAIN_STREAMBUF::seekpos(pos_type position, std::ios_base::openmode which) {
    if (m_file == nullptr) {
        return pos_type(off_type(-1));
    }
    const pos_type reached = m_file->pubseekpos(position, which);
    if (reached != pos_type(off_type(-1))) {
        forget_block();
    }
    return reached;
}

int KTL_PLAIN_STREAMBUF::sync() {
    return m_file != nullptr ? m_file->pubsync() : 0;
}
