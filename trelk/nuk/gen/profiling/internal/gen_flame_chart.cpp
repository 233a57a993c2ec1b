#include "trelk/nuk/gen/profiling/internal/gen_flame_chart.h"

#include <random>
#include <utility>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr size_t BUFFER_CAPACITY = 20;
constexpr int OPEN_ATTEMPTS = 10;
constexpr int SUFFIX_PART_BITS = 30;

const std::string& gen_process_id_text() {
    static const std::string text = std::to_string(thr_getpid());
    return text;
}

uint32_t draw_suffix_part(std::minstd_rand& generator) {
    while (true) {
        const auto part = static_cast<uint32_t>(generator() - 1);
        if (part >> SUFFIX_PART_BITS == 0) {
            return part;
        }
    }
}

uint32_t draw_suffix(std::minstd_rand& generator) {
    const uint32_t high = draw_suffix_part(generator);
    return high << SUFFIX_PART_BITS | draw_suffix_part(generator);
}

}  // namespace

flame_chart_creator::flame_chart_creator(std::string_view executable_name) {
    gen_debug("Initialising flame chart generation...");
    open_new_file(executable_name);
    if (check_stream()) {
        m_buffer.reserve(BUFFER_CAPACITY);
    }
}

void flame_chart_creator::open_new_file(std::string_view executable_name) {
    std::minstd_rand generator(static_cast<uint32_t>(gen_get_usec_cpu()));
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        m_file_name = gen_format_guard("flame_chart_%s-%s-%x.json", executable_name, gen_process_id_text(),
                                       draw_suffix(generator));
        if (!FIO_FILE_SYSTEM::exists(m_file_name)) {
            open(m_file_name, std::ios_base::binary | std::ios_base::trunc);
        }
        if (is_open()) {
            return;
        }
    }
    gen_debug("Number of attempts to open flame chart dump file exceeded. Generation abandoned for pid %s",
              gen_process_id_text().c_str());
}

bool flame_chart_creator::add_begin_event(std::string_view category, std::string_view name, uint64_t time_stamp,
                                          bool flush_first) {
    return add_event({category, name, time_stamp, false}, flush_first);
}

bool flame_chart_creator::add_end_event(std::string_view category, std::string_view name, uint64_t time_stamp,
                                        bool flush_first) {
    return add_event({category, name, time_stamp, true}, flush_first);
}

bool flame_chart_creator::add_event(const flame_chart_event& event, bool flush_first) {
    const bool must_flush = flush_first || m_buffer.size() == BUFFER_CAPACITY;
    if (!check_stream() || (must_flush && !flush_events())) {
        return false;
    }
    m_buffer.push_back(event);
    return true;
}

bool flame_chart_creator::flush_events() {
    for (const flame_chart_event& event : m_buffer) {
        *this << gen_format_guard(R"(%c{"cat":%s,"name":%s,"ph":"%c","pid":%s,"ts":%llu})",
                                  std::exchange(m_first_event, false) ? '[' : ',', stl_json_quoted(event.category),
                                  stl_json_quoted(event.name), event.end ? 'E' : 'B', gen_process_id_text(),
                                  event.time_stamp);
    }
    if (!check_stream()) {
        return false;
    }
    m_buffer.clear();
    return true;
}

bool flame_chart_creator::finalize() {
    gen_debug("Finalising flame chart...");
    if (!flush_events()) {
        return false;
    }
    close();
    return check_stream();
}

bool flame_chart_creator::check_stream() {
    if (fail() && !std::exchange(m_bad_stream_reported, true)) {
        gen_debug(
            "Bad stream encountered during flame chart generation. Generation stopped - flame chart may be "
            "incomplete.");
    }
    return !fail();
}
