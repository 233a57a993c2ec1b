#include "tov/dcl/value/dcl_byte_array.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>

#include "tov/dcl/value/internal/dcl_byte_array_impl.h"

namespace {

std::vector<uint8_t> pack(const std::vector<std::string>& texts) {
    const auto packed_length = [](const std::string& text) { return std::strlen(text.c_str()) + 1; };
    size_t total_len = 0;
    for (const std::string& text : texts) {
        total_len += packed_length(text);
    }
    std::vector<uint8_t> bytes(total_len);
    uint8_t* const start = bytes.data();
    uint8_t* dst = start;
    for (const std::string& text : texts) {
        dst = std::copy_n(text.c_str(), packed_length(text), dst);
    }
    DCL_CHECK(dst == start + total_len);
    return bytes;
}

}  // namespace

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY() = default;

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(const uint8_t* bytes, uint64_t count)
    : m_data(bytes ? std::make_unique<IMPL>(std::vector(bytes, bytes + count)) : nullptr) {}

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(const std::vector<uint8_t>& bytes) : m_data(std::make_unique<IMPL>(bytes)) {}

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(std::initializer_list<uint8_t> bytes) : m_data(std::make_unique<IMPL>(bytes)) {}

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(const std::vector<std::string>& texts)
    : m_data(texts.empty() ? nullptr : std::make_unique<IMPL>(pack(texts))) {}

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(const DCL_BYTE_ARRAY& other)
    : m_data(other.m_data ? std::make_unique<IMPL>(*other.m_data) : nullptr) {}

DCL_BYTE_ARRAY::DCL_BYTE_ARRAY(DCL_BYTE_ARRAY&& other) noexcept = default;

DCL_BYTE_ARRAY& DCL_BYTE_ARRAY::operator=(const DCL_BYTE_ARRAY& other) {
    return *this = DCL_BYTE_ARRAY(other);
}

DCL_BYTE_ARRAY& DCL_BYTE_ARRAY::operator=(DCL_BYTE_ARRAY&& other) noexcept = default;

DCL_BYTE_ARRAY::~DCL_BYTE_ARRAY() {
    if (dcl_byte_arrays_are_watched()) {
        dcl_byte_array_forget(this);
    }
}

uint64_t DCL_BYTE_ARRAY::size() const {
    return m_data ? m_data->bytes().size() : 0;
}

const uint8_t* DCL_BYTE_ARRAY::data() const {
    return empty() ? nullptr : m_data->bytes().data();
}

uint8_t DCL_BYTE_ARRAY::operator[](uint64_t index) const {
    DCL_CHECK(m_data);
    return m_data->at(index);
}

std::vector<std::string> DCL_BYTE_ARRAY::get_strings() const {
    const std::string_view packed(reinterpret_cast<const char*>(data()), size());
    std::vector<std::string> texts;
    for (size_t start = 0; start < packed.size(); start += texts.back().size() + 1) {
        texts.emplace_back(packed.substr(start, packed.find('\0', start) - start));
    }
    return texts;
}

bool DCL_BYTE_ARRAY::operator==(const DCL_BYTE_ARRAY& other) const {
    return m_data && other.m_data ? m_data->bytes() == other.m_data->bytes() : m_data == other.m_data;
}

std::ostream& operator<<(std::ostream& stream, const DCL_BYTE_ARRAY& array) {
    if (!array.m_data) {
        return stream;
    }
    stream << std::to_string(array.size()) << " bytes [";
    const char* separator = "";
    for (const uint8_t byte : array.m_data->bytes()) {
        stream << std::exchange(separator, ", ") << byte;
    }
    return stream << ']';
}
