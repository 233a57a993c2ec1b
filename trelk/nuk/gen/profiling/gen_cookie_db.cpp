#include "trelk/nuk/gen/profiling/gen_cookie_db.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_cookie_db_file.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

constexpr size_t NAME_WIDTH = 60;
constexpr size_t VALUE_WIDTH = 25;
constexpr size_t PATH_TITLE_WIDTH = 20;
constexpr size_t RULE_WIDTH = 200;

// The names of the open bins, root first.
using CONTEXT = std::vector<std::string>;

struct GEN_COOKIE_DB_ENTRY {
    unsigned long long value;
    std::string name;
    CONTEXT context;

    auto operator<=>(const GEN_COOKIE_DB_ENTRY&) const = default;
};

THR_MUTEX_OBJ s_cookie_db_mutex;                       // guards the three lists
std::vector<GEN_COOKIE_DB_ENTRY> s_cookie_db_pending;  // the current group, in logging order
std::vector<GEN_COOKIE_DB_ENTRY> s_cookie_db_entries;  // the finished groups, each sorted
CONTEXT s_cookie_db_last_context;

bool s_print_cookie_log = false;
bool s_print_cookie_out = false;

CONTEXT current_context() {
    CONTEXT context;
    if (const GEN_PROFILE_BIN* bin = GEN_PB::on_profiling_thread() ? gen_profile_bin_get_current_bin() : nullptr) {
        bin->get_name_list(context);
    }
    return context;
}

void close_group() {
    std::ranges::sort(s_cookie_db_pending);
    std::ranges::move(s_cookie_db_pending, std::back_inserter(s_cookie_db_entries));
    s_cookie_db_pending.clear();
}

std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

void write_row(std::ostream& out, const std::string& name, const std::string& value, const std::string& path) {
    out << padded(name, NAME_WIDTH) << '|' << padded(value, VALUE_WIDTH) << '|' << path << std::endl;
}

void write_header(std::ostream& out, const char* executable_name) {
    out << "Cookie Database file for " << executable_name << "\n\n";
    write_row(out, "Description", "Hash Val", padded("Path", PATH_TITLE_WIDTH));
    out << std::string(RULE_WIDTH, '-') << '\n';
}

}  // namespace

void gen_log_cookie(const char* name, unsigned long long value) {
    if (name == nullptr) {
        name = "";  // as C callers may pass for a cookie without a name
    }
    CONTEXT context = current_context();
    {
        const THR_SCOPED_MUTEX lock(s_cookie_db_mutex);
        if (!s_cookie_db_last_context.empty() && s_cookie_db_last_context != context) {
            close_group();
        }
        s_cookie_db_pending.push_back({value, name, context});
        s_cookie_db_last_context = std::move(context);
    }
    gen_debug("Cookie logged %s: %llu", name, value);
}

void gen_cookie_db_read_settings(bool full_diagnostics, bool debug_messages) {
    s_print_cookie_log = mem_cfg_is_on("gen_print_cookie_log", false) && (full_diagnostics || debug_messages);
    s_print_cookie_out = mem_cfg_is_on("gen_print_cookie_out", false);
}

void gen_cookie_db_write(const char* executable_name) {
    const THR_SCOPED_MUTEX lock(s_cookie_db_mutex);
    close_group();
    if (!s_print_cookie_log && !s_print_cookie_out) {
        return;
    }
    const std::string file_name = std::string("cookie_db_") + executable_name + (s_print_cookie_log ? ".log" : ".out");
    const bool is_new = !std::vystra_ifstream(file_name).is_open();
    std::vystra_ofstream file(file_name, std::ios_base::app);
    if (!file) {
        return;
    }
    if (is_new) {
        write_header(file, executable_name);
    }
    for (const GEN_COOKIE_DB_ENTRY& entry : s_cookie_db_entries) {
        write_row(file, entry.name, std::to_string(entry.value), boost::join(entry.context, "::"));
    }
    s_cookie_db_entries.clear();
}
