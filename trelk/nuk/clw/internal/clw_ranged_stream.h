#pragma once

#include "trelk/nuk/clw/clw_compression_stream.h"

// The common half of the three streams: the accessors, over a codec's record with the fields next_in, avail_in,
// next_out and avail_out. A codec's state points back at that record, so a stream is never copied.
template <typename RECORD>
class CLW_RANGED_STREAM : public CLW_COMPRESSION_STREAM {
public:
    CLW_RANGED_STREAM() = default;
    CLW_RANGED_STREAM(const CLW_RANGED_STREAM&) = delete;
    CLW_RANGED_STREAM& operator=(const CLW_RANGED_STREAM&) = delete;

    uint8_t* get_next_out() const final { return m_stream.next_out; }
    uint32_t get_avail_out() const final { return static_cast<uint32_t>(m_stream.avail_out); }
    const uint8_t* get_next_in() const final { return m_stream.next_in; }
    uint32_t get_avail_in() const final { return static_cast<uint32_t>(m_stream.avail_in); }
    void set_next_out(uint8_t* next_out) final { m_stream.next_out = next_out; }
    void set_avail_out(uint32_t avail_out) final { m_stream.avail_out = avail_out; }
    void set_next_in(const uint8_t* next_in) final { m_stream.next_in = next_in; }
    void set_avail_in(uint32_t avail_in) final { m_stream.avail_in = avail_in; }

    void set_size_hint(uint32_t /*size*/) override {}
    void set_end_of_input(bool /*end_of_input*/) override {}

protected:
    RECORD m_stream{};
};
