#include "trelk/nuk/ktl/internal/ktl_plain_streambuf.h"

#include <algorithm>
#include <cstring>

void KTL_PLAIN_STREAMBUF::open(std::string taken, std::streambuf* file) {
    m_taken = std::move(taken);
    m_file = file;
    setg(m_taken.data(), m_taken.data(), m_taken.data() + m_taken.size());
}

// Once the bytes taken are read, every call goes straight to the file, whose own buffer does the work.
KTL_PLAIN_STREAMBUF::int_type KTL_PLAIN_STREAMBUF::underflow() {
    if (is_taken_left()) {
        return traits_type::to_int_type(*gptr());
    }
    forget_taken();
    return m_file != nullptr ? m_file->sgetc() : traits_type::eof();
}

KTL_PLAIN_STREAMBUF::int_type KTL_PLAIN_STREAMBUF::uflow() {
    if (is_taken_left()) {
        const int_type character = traits_type::to_int_type(*gptr());
        gbump(1);
        return character;
    }
    forget_taken();
    return m_file != nullptr ? m_file->sbumpc() : traits_type::eof();
}

std::streamsize KTL_PLAIN_STREAMBUF::xsgetn(char* bytes, std::streamsize count) {
    const std::streamsize from_taken = std::min<std::streamsize>(count, egptr() - gptr());
    if (from_taken > 0) {
        std::memcpy(bytes, gptr(), static_cast<size_t>(from_taken));
        gbump(static_cast<int>(from_taken));
    }
    if (from_taken == count || m_file == nullptr) {
        return from_taken;
    }
    forget_taken();
    return from_taken + m_file->sgetn(bytes + from_taken, count - from_taken);
}

std::streamsize KTL_PLAIN_STREAMBUF::showmanyc() {
    return m_file != nullptr ? m_file->in_avail() : -1;
}

// Called at the start of the get area: before the bytes taken there is nothing, behind them the file's own buffer.
KTL_PLAIN_STREAMBUF::int_type KTL_PLAIN_STREAMBUF::pbackfail(int_type character) {
    if (eback() != nullptr || m_file == nullptr) {
        return traits_type::eof();
    }
    return traits_type::eq_int_type(character, traits_type::eof())
               ? m_file->sungetc()
               : m_file->sputbackc(traits_type::to_char_type(character));
}

KTL_PLAIN_STREAMBUF::pos_type KTL_PLAIN_STREAMBUF::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                           std::ios_base::openmode which) {
    if (m_file == nullptr) {
        return pos_type(off_type(-1));
    }
    if (direction == std::ios_base::cur) {
        offset -= egptr() - gptr();  // the file is ahead of the reader by the bytes taken that are left
    }
    const pos_type position = m_file->pubseekoff(offset, direction, which);
    if (position != pos_type(off_type(-1))) {
        forget_taken();
    }
    return position;
}

KTL_PLAIN_STREAMBUF::pos_type KTL_PLAIN_STREAMBUF::seekpos(pos_type position, std::ios_base::openmode which) {
    if (m_file == nullptr) {
        return pos_type(off_type(-1));
    }
    const pos_type reached = m_file->pubseekpos(position, which);
    if (reached != pos_type(off_type(-1))) {
        forget_taken();
    }
    return reached;
}

int KTL_PLAIN_STREAMBUF::sync() {
    return m_file != nullptr ? m_file->pubsync() : 0;
}
