#include "trelk/nuk/gen/profiling/internal/gen_pb_tagged.h"

#include <algorithm>
#include <map>
#include <span>

#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"

namespace GEN_PB {
namespace {

using CHAIN = std::vector<GEN_PB_IMPL*>;

// For each tag, the bin that was moved last. Bins come in tree order, so no earlier one shares more of the next
// one's path.
using TAG_MAP = std::map<std::string, GEN_PB_IMPL*>;

// From the root's child down to the bin.
CHAIN chain_below_root(GEN_PB_IMPL& bin) {
    CHAIN chain;
    for (GEN_PB_IMPL* link = &bin; link->m_parent != nullptr; link = link->m_parent) {
        chain.push_back(link);
    }
    std::ranges::reverse(chain);
    return chain;
}

// Its figures are those of the bins that are moved below it.
GEN_PB_IMPL& add_summary_bin(GEN_PB_IMPL& parent, const std::string& name, int32_t count,
                             const GEN_PB_MEASURES& figures) {
    GEN_PB_IMPL& bin = parent.adopt(std::make_unique<GEN_PB_IMPL>(parent.m_group, name));
    bin.m_count = count;
    bin.m_inclusive = figures;
    bin.m_figures_done = true;
    return bin;
}

// Moves the bin that ends `chain` below `target`, with copies of the chain's other bins in between.
void move_bin(std::span<GEN_PB_IMPL* const> chain, GEN_PB_IMPL& target) {
    GEN_PB_IMPL& bin = *chain.back();
    for (GEN_PB_IMPL* old_ancestor : chain_below_root(*bin.m_parent)) {
        old_ancestor->m_inclusive -= bin.m_inclusive;
    }
    GEN_PB_IMPL* parent = &target;
    for (const GEN_PB_IMPL* original : chain.first(chain.size() - 1)) {
        parent = &add_summary_bin(*parent, original->m_name, original->m_count, bin.m_inclusive);
    }
    parent->adopt(bin.leave_parent());
}

// Moves a bin into the branch that holds the previous bin of its tag, where their paths part. False when they do not.
bool join_branch(const CHAIN& chain, GEN_PB_IMPL& previous) {
    const CHAIN branch = chain_below_root(previous);
    const auto previous_path = std::span(branch).subspan(1);  // without the tag's own bin
    const auto [own, theirs] =
        std::ranges::mismatch(chain, previous_path, {}, &GEN_PB_IMPL::m_name, &GEN_PB_IMPL::m_name);
    if (own == chain.end() || theirs == previous_path.end()) {
        return false;
    }
    GEN_PB_IMPL& target = *(*theirs)->m_parent;
    for (GEN_PB_IMPL* new_ancestor : chain_below_root(target)) {
        new_ancestor->m_inclusive += chain.back()->m_inclusive;
    }
    move_bin({own, chain.end()}, target);
    return true;
}

void place_tagged_bin(GEN_PB_IMPL& bin, TAG_MAP& tag_map) {
    const CHAIN chain = chain_below_root(bin);
    if (chain.empty()) {
        debug("root bin should not be tagged\n");
        return;
    }
    if (*std::ranges::find(chain, bin.m_tag, &GEN_PB_IMPL::m_tag) != &bin) {
        return;  // it will move with the ancestor that has the same tag
    }
    GEN_PB_IMPL*& previous = tag_map[bin.m_tag];
    if (previous == nullptr) {
        move_bin(chain, add_summary_bin(*GEN_PB_IMPL::get_root_bin(), bin.m_tag, 1, bin.m_inclusive));
    } else if (!join_branch(chain, *previous)) {
        debug("GEN_BIN_TAGGED: the tagged bin report could be corrupt for tag: %s\n", bin.m_tag);
        return;
    }
    previous = &bin;
}

}  // namespace

std::vector<GEN_PB_IMPL*> s_tagged_bins;

void build_tagged_bins() {
    TAG_MAP tag_map;
    for (GEN_PB_IMPL* bin : s_tagged_bins) {
        place_tagged_bin(*bin, tag_map);
    }
    s_tagged_bins.clear();
}

}  // namespace GEN_PB
