// The report of a bin and its subtree: flat with whole paths in a file, indented as messages.

#include <algorithm>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_columns.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_file.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_tagged.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace GEN_PB {
namespace {

// Where the report that is being written goes; null between reports.
OWNED_FILE l_gen_pb_current_file;
const char* l_gen_pb_current_code_prefix = nullptr;

void write_report_line(const std::string& line) {
    std::fprintf(l_gen_pb_current_file.get(), "%s\n", line.c_str());
}

void post_report_line(const std::string& line) {
    post_debug(l_gen_pb_current_code_prefix, line);
}

struct REPORT_STYLE {
    void (*print)(const std::string& line);
    char separator;
    bool flat;
};

constexpr REPORT_STYLE FILE_STYLE = {.print = write_report_line, .separator = '\t', .flat = true};
constexpr REPORT_STYLE MESSAGE_STYLE = {.print = post_report_line, .separator = ' ', .flat = false};

void write_row(const GEN_PB_IMPL& bin, const REPORT_STYLE& style, int level, const GEN_PB_IMPL& relative_to) {
    const std::string name = style.flat ? bin.path("::", &relative_to) : gen_repeat_str("| ", level) + bin.m_name;
    style.print(format_figures(bin, style.separator) + name);
}

// The time that a bin did not spend in its children, shown like one more child.
void write_other_row(GEN_PB_IMPL& bin, const REPORT_STYLE& style, int level, const GEN_PB_IMPL& relative_to) {
    GEN_PB_IMPL other(bin.m_group, "OTHER");
    other.m_parent = &bin;
    other.m_inclusive = bin.m_exclusive;
    write_row(other, style, level + 1, relative_to);
}

std::vector<GEN_PB_IMPL*> children_in_report_order(const GEN_PB_IMPL& bin, bool collect) {
    std::vector<GEN_PB_IMPL*> children;
    for (const auto& child : bin.children()) {
        children.push_back(child.get());
    }
    if (&bin == GEN_PB_IMPL::get_root_bin() && !collect) {
        std::ranges::stable_sort(children, {}, &GEN_PB_IMPL::m_name);
    }
    return children;
}

void write_bin_rows(GEN_PB_IMPL& top, const REPORT_STYLE& style, bool collect) {
    // Each bin is visited twice: before its children and after them.
    struct VISIT {
        GEN_PB_IMPL* bin;
        int level;
        bool after_children;
    };
    std::vector<VISIT> visits = {{&top, 0, false}};
    while (!visits.empty()) {
        const auto [bin, level, after_children] = visits.back();
        visits.pop_back();
        if (after_children) {
            if (!bin->m_name.empty() && !bin->children().empty()) {
                write_other_row(*bin, style, level, top);
            }
            if (collect && !bin->m_tag.empty()) {
                s_tagged_bins.push_back(bin);
            }
            continue;
        }
        if (!bin->m_name.empty()) {
            write_row(*bin, style, level, top);
        }
        visits.push_back({bin, level, true});
        const std::vector<GEN_PB_IMPL*> children = children_in_report_order(*bin, collect);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            visits.push_back({*child, level + 1, false});
        }
    }
}

void write_table(GEN_PB_IMPL& top, const REPORT_STYLE& style, bool collect) {
    style.print(format_titles(style.separator) + "name");
    write_bin_rows(top, style, collect);
}

std::string describe_overhead(const GEN_PB_IMPL& bin) {
    return gen_format_guard("%.1fs (%.1fs WC)", nanoseconds_to_seconds(bin.m_overhead.cpu.value),
                            ticks_to_seconds(bin.m_overhead.wc.value));
}

void post_report(GEN_PB_IMPL& bin) {
    if (!GEN_PB_HOLDS(l_gen_pb_current_code_prefix == nullptr, "l_gen_pb_current_code_prefix == 0LL")) {
        return;
    }
    l_gen_pb_current_code_prefix = bin.m_group.c_str();
    write_table(bin, MESSAGE_STYLE, false);
    l_gen_pb_current_code_prefix = nullptr;
}

// False when the file could not be created, or not all of the report reached it.
bool write_report_file(GEN_PB_IMPL& bin, const char* file_name, bool collect) {
    l_gen_pb_current_file.reset(FIO_FILE_SYSTEM::fopen(file_name, "w"));
    if (!l_gen_pb_current_file) {
        return false;
    }
    if (s_obfuscate_bins) {
        write_report_line(GEN::OBFUSCATOR::get_header(OBFUSCATION_MAP_NAME));
    }
    write_table(bin, FILE_STYLE, collect);
    write_report_line("");
    write_report_line("Estimated bin overhead was " + describe_overhead(bin));

    const OWNED_FILE file = std::move(l_gen_pb_current_file);
    return std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
}

}  // namespace
}  // namespace GEN_PB

void GEN_PB_IMPL::dump(const char* file_name, bool collect_tagged) const {
    using namespace GEN_PB;
    if (!on_profiling_thread()) {
        return;
    }
    if (m_open_count != 0) {
        debug("Warning: bin still open (%d times), cannot dump: %s", m_open_count, path());
        return;
    }
    compute_figures();
    debug("Overhead for bin %s is %s", m_name, describe_overhead(*this));

    // Callers hold bins as const, but the bins collected here are moved later, for the tagged report.
    auto& bin = const_cast<GEN_PB_IMPL&>(*this);
    if (file_name == nullptr) {
        post_report(bin);
    } else if (GEN_PB_HOLDS(l_gen_pb_current_file == nullptr, "l_gen_pb_current_file == 0LL") &&
               !write_report_file(bin, file_name, collect_tagged)) {
        debug("Error - couldn't print profile bins (disk probably full)");
    }
}
