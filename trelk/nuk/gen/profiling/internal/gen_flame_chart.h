#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/h/vystra_fstream.h"

struct flame_chart_event {
    std::string_view category;
    std::string_view name;
    uint64_t time_stamp;  // microseconds
    bool end;
};

// Writes begin and end events as a JSON array of trace events, to a new file in the current directory.
// The array is never closed, which trace viewers accept; so the file of a run that crashed is as good as any.
// After the first failure of the file every operation returns false. Not thread-safe.
class flame_chart_creator : private std::vystra_ofstream {
public:
    explicit flame_chart_creator(std::string_view executable_name);

    // The texts are not copied: they must stay valid until the writer is finalised.
    [[nodiscard]] bool add_begin_event(std::string_view category, std::string_view name, uint64_t time_stamp,
                                       bool flush_first);
    [[nodiscard]] bool add_end_event(std::string_view category, std::string_view name, uint64_t time_stamp,
                                     bool flush_first);

    [[nodiscard]] bool flush_events();

    // Writes the buffered events, which the destructor would drop, and closes the file.
    [[nodiscard]] bool finalize();

private:
    void open_new_file(std::string_view executable_name);
    bool add_event(const flame_chart_event& event, bool flush_first);

    // False once the stream has failed, which is reported the first time.
    bool check_stream();

    std::string m_file_name;
    std::vector<flame_chart_event> m_buffer;
    bool m_first_event = true;
    bool m_bad_stream_reported = false;
};
