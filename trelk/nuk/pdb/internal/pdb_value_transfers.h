#pragma once

#include <type_traits>

#include "trelk/nuk/pdb/internal/pdb_segment_impl.h"

// The transfers of plain values, written once for both directions. SECTIONS is PDB_SECTION_WRITER or
// PDB_SECTION_READER; its transfer functions are inlined, so a value costs one virtual call.
template <class SECTIONS>
class PDB_VALUE_TRANSFERS : public PDB_SEGMENT_IMPL {
public:
    using PDB_BASE_SEGMENT::xfr;

    void xfr_owned_ptr_2(void*& pointer, const PDB_THUNK_INFO& record) final { xfr_owned_ptr(pointer, record); }

    void xfr_value(char& value) final { transfer_value(value); }
    void xfr_value(short& value) final { transfer_value(value); }
    void xfr_value(int& value) final { transfer_value(value); }
    void xfr_value(long long& value) final { transfer_value(value); }

    void xfr(char& value) final { transfer(value); }
    void xfr(short& value) final { transfer(value); }
    void xfr(int& value) final { transfer(value); }
    void xfr(long long& value) final { transfer(value); }
    void xfr(float& value) final { transfer(value); }
    void xfr(double& value) final { transfer(value); }

    unsigned char xfr_byte_value(unsigned char value) final {
        transfer_flag(value);
        return SECTIONS::IS_WRITING ? value : value != 0;
    }

    void xfr(bool& value) final {
        uint32_t word = SECTIONS::IS_WRITING && value;
        transfer_flag(word);
        if constexpr (!SECTIONS::IS_WRITING) {
            value = word != 0;
        }
    }

    uint32_t xfr_word_value(uint32_t value) final {
        auto word = static_cast<int>(value);
        transfer(word);
        return static_cast<uint32_t>(word);
    }

    long long xfr_field(long long value, int bits) final {
        return static_cast<long long>(transfer_field(static_cast<uint64_t>(value), bits));
    }
    uint32_t xfr_field(uint32_t value, int bits) final {
        return static_cast<uint32_t>(transfer_field(value, std::min(bits, 32)));
    }

    void xfr_bytes(std::span<std::byte> bytes) final { m_sections.transfer_bytes(bytes); }

protected:
    PDB_VALUE_TRANSFERS(PDB_ARCHIVE& archive, const char* name, const char* extension)
        : PDB_SEGMENT_IMPL(archive, name, extension, SECTIONS::IS_WRITING),
          m_sections(archive.get_stream(), m_file_name, m_profiler.get()) {}

    SECTIONS m_sections;

private:
    template <class T>
    void transfer(T& value) {
        m_sections.transfer(value);
        if (m_dump) [[unlikely]] {
            m_dump->print(value);
        }
    }

    template <class T>
    void transfer_value(T& value) {
        m_sections.transfer(value);
        if (m_dump) [[unlikely]] {
            m_dump->print_value(static_cast<std::make_unsigned_t<T>>(value), sizeof value);
        }
    }

    template <class T>
    void transfer_flag(T& value) {
        m_sections.transfer(value);
        if (m_dump) [[unlikely]] {
            m_dump->print_flag(value);
        }
    }

    uint64_t transfer_field(uint64_t value, int bits) {
        if (bits <= 16) {
            return bits <= 8 ? transfer_low<uint8_t>(value) : transfer_low<uint16_t>(value);
        }
        return bits <= 32 ? transfer_low<uint32_t>(value) : transfer_low<uint64_t>(value);
    }

    template <class LOW>
    uint64_t transfer_low(uint64_t value) {
        auto low = static_cast<LOW>(value);
        const uint64_t high = value - low;
        m_sections.transfer(low);
        if (m_dump) [[unlikely]] {
            m_dump->print_field(low, sizeof low);
        }
        return high | low;
    }
};
