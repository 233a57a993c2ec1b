#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The values of one quantity over time, run-length encoded.
template <typename VALUE>
class MEM_SERIES {
    struct RUN {
        VALUE value;
        std::uint64_t length;
    };

public:
    // Reads a series from its start, and gives empty values past its end.
    class READER {
    public:
        explicit READER(const MEM_SERIES& series) : m_run(series.m_runs.begin()), m_end(series.m_runs.end()) {}

        bool at_end() const { return m_run == m_end; }

        VALUE next() {
            if (at_end()) {
                return {};
            }
            const VALUE& value = m_run->value;
            if (++m_read_of_run == m_run->length) {
                ++m_run;
                m_read_of_run = 0;
            }
            return value;
        }

    private:
        typename std::vector<RUN>::const_iterator m_run;
        typename std::vector<RUN>::const_iterator m_end;
        std::uint64_t m_read_of_run = 0;
    };

    void append(const VALUE& value, std::uint64_t count = 1) {
        if (m_runs.empty() || m_runs.back().value != value) {
            m_runs.push_back({value, 0});
        }
        m_runs.back().length += count;
        m_size += count;
    }

    // Points that the series has missed become empty values.
    void append_at(std::uint64_t point, const VALUE& value) {
        if (point > m_size) {
            append({}, point - m_size);
        }
        append(value);
    }

    std::uint64_t size() const { return m_size; }

    VALUE largest() const { return m_runs.empty() ? VALUE{} : std::ranges::max(m_runs, {}, &RUN::value).value; }

private:
    std::vector<RUN> m_runs;
    std::uint64_t m_size = 0;
};
