#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "trelk/nuk/gen/profiling/gen_profile_bin.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_measures.h"

// A node of the profile tree. Each bin owns its children. Nothing here recurses, so a tree may have any depth.
class GEN_PB_IMPL final : public GEN_PROFILE_BIN {
public:
    // The start and peak memory of a bin that has never been closed.
    static constexpr int64_t MEMORY_NOT_SET = -1;

    GEN_PB_IMPL(std::string group, std::string name);
    ~GEN_PB_IMPL() override;

    static GEN_PB_IMPL* get_root_bin();
    static GEN_PB_IMPL* get_current_bin();  // the one query that any thread may make
    static void set_current_bin(GEN_PB_IMPL* bin);

    // Hangs a new bin under the current one. When there is none, the first such bin becomes the root.
    static GEN_PB_IMPL& add_to_tree(std::unique_ptr<GEN_PB_IMPL> bin);
    static void delete_tree();

    // The levels of a "/" pattern, empty ones too.
    static std::vector<std::string> get_pattern_list(const std::string& pattern);

    void close() const override;
    double get_metric(unsigned metric, bool total) const override;
    void get_name(std::string& out, const GEN_PROFILE_BIN* relative_to) const override;
    void get_name(std::string& out, const char* separator, const GEN_PROFILE_BIN* relative_to) const override;
    void get_name_list(std::vector<std::string>& out, const GEN_PROFILE_BIN* relative_to) const override;
    void dump(const char* file_name, bool collect_tagged) const override;

    // What get_name gives.
    std::string path(const char* separator = "/", const GEN_PROFILE_BIN* relative_to = nullptr) const;

    // The names from the topmost ancestor down to this bin.
    std::vector<std::string_view> get_path_components() const;

    const std::vector<std::unique_ptr<GEN_PB_IMPL>>& children() const { return m_children; }
    GEN_PB_IMPL* find_child(std::string_view name) const;
    GEN_PB_IMPL& adopt(std::unique_ptr<GEN_PB_IMPL> child);
    std::unique_ptr<GEN_PB_IMPL> leave_parent();

    void begin_interval(const GEN_PB_MEASURES& now, unsigned flags);
    void end_interval(const GEN_PB_MEASURES& now);

    // Brings the report figures of this closed bin and its subtree up to date. False when the bin is open.
    bool compute_figures() const;

    // The texts as reports show them: obfuscated if that is on, and the name without "::".
    const std::string m_group;
    const std::string m_name;
    std::string m_tag;
    std::string m_user_tag;

    std::string m_given_name;   // the name as the caller wrote it
    std::string m_step_number;  // such as "2.1", for a bin with a user tag
    int32_t m_step_child_count = 0;

    GEN_PB_IMPL* m_parent = nullptr;
    int32_t m_count = 0;       // intervals begun
    int32_t m_open_count = 0;  // above 1 while the bin is open inside itself
    unsigned m_flags = 0;      // of the open call that began the last interval

    // 0 without a CPU:WC ratio, 1 / ratio - 1 with one, -1 with several.
    double m_cpu_to_wc_factor = 0;

    GEN_PB_MEASURES m_start;         // taken when the last interval began
    GEN_PB_MEASURES m_last;          // the last completed interval
    GEN_PB_MEASURES m_total;         // all completed intervals, and the memory figures
    GEN_PB_MEASURES m_own_overhead;  // spent on queued events while this bin was current

    // The report figures, a cache of what the measures above imply.
    mutable bool m_figures_done = false;
    mutable GEN_PB_MEASURES m_overhead;   // the profiler's cost in this subtree
    mutable GEN_PB_MEASURES m_inclusive;  // with the children, without the overhead
    mutable GEN_PB_MEASURES m_exclusive;  // without either

private:
    // The bins from `relative_to` down to this one. Empty on another thread, or when that is no ancestor.
    std::vector<const GEN_PB_IMPL*> chain_from(const GEN_PROFILE_BIN* relative_to) const;

    GEN_PB_MEASURES current_measures(bool total) const;
    void compute_figures_from_children() const;

    std::vector<std::unique_ptr<GEN_PB_IMPL>> m_children;  // in order of creation
    std::unordered_map<std::string_view, GEN_PB_IMPL*> m_children_by_name;
};
