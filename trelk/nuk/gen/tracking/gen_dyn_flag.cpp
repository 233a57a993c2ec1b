#include "trelk/nuk/gen/tracking/gen_dyn_flag.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/internal/gen_check.h"

namespace {

uint32_t bit_of(size_t slot) {
    return uint32_t{1} << slot;
}

void write_usage(std::ostream& out, const GEN_DYN_FLAG_MANAGER& mgr) {
    int used = 0;
    int dirty = 0;
    int clean = 0;
    mgr.get_usage_stats(&used, &dirty, &clean);
    out << "used=" << used << " dirty= " << dirty << " clean=" << clean << '\n';
}

}  // namespace

GEN_DYN_FLAG_MANAGER::GEN_DYN_FLAG_MANAGER(GEN_DYN_FLAG_CLEARER* clearer) : m_clearer(clearer) {
    GEN_CHECK(m_clearer != 0);
    m_clearer->clear_flags(~GEN_DYN_FLAG());
}

GEN_DYN_FLAG GEN_DYN_FLAG_MANAGER::create_flag(const char* name) {
    const size_t slot = choose_slot(name);
    m_names[slot] = name;
    if (m_dirty[slot]) {
        m_clearer->clear_flags(GEN_DYN_FLAG(static_cast<uint32_t>(m_dirty.to_ulong())));
        m_dirty.reset();
    }
    return GEN_DYN_FLAG(bit_of(slot));
}

// The lowest clean slot, or else the highest dirty one.
size_t GEN_DYN_FLAG_MANAGER::choose_slot(const char* name) const {
    std::optional<size_t> dirty_slot;
    for (size_t slot = 0; slot < m_num_flags; ++slot) {
        if (m_dirty[slot]) {
            dirty_slot = slot;
        } else if (!m_names[slot]) {
            return slot;
        } else if (m_names[slot] == name) {
            GEN_FAIL(fmt::format("flag '{}' (0x{:x}) already exists", name, bit_of(slot)).c_str());
        }
    }
    if (!dirty_slot) {
        GEN_FAIL(fmt::format("too many flags, can't create '{}'", name).c_str());
    }
    return *dirty_slot;
}

void GEN_DYN_FLAG_MANAGER::destroy_flag(const GEN_DYN_FLAG& flag) {
    if (flag.test_if_zero()) {
        return;
    }
    if (!std::has_single_bit(flag.m_bits)) {
        GEN_FAIL(fmt::format("flag 0x{:x}: not a single bit", flag.m_bits).c_str());
    }
    const auto slot = static_cast<size_t>(std::countr_zero(flag.m_bits));
    if (!m_names[slot]) {
        GEN_FAIL(fmt::format("flag 0x{:x} not found to delete", flag.m_bits).c_str());
    }
    m_names[slot].reset();
    m_dirty.set(slot);
}

GEN_DYN_FLAG GEN_DYN_FLAG_MANAGER::get_named_flag(const char* name) const {
    for (size_t slot = m_num_flags; slot-- > 0;) {
        if (m_names[slot] == name) {
            return GEN_DYN_FLAG(bit_of(slot));
        }
    }
    GEN_FAIL(fmt::format("couldn't find flag '{}'", name).c_str());
}

std::string GEN_DYN_FLAG_MANAGER::get_flag_name(const GEN_DYN_FLAG& flag) const {
    std::string text = fmt::format("(0x{:x}) ", flag.m_bits);
    const char* separator = "";
    for (size_t slot = 0; slot < m_num_flags; ++slot) {
        if ((flag.m_bits & bit_of(slot)) != 0) {
            text += separator + m_names[slot].value_or(m_dirty[slot] ? "DIRTY" : "BAD_FLAG");
            separator = " | ";
        }
    }
    return text;
}

void GEN_DYN_FLAG_MANAGER::get_usage_stats(int* used, int* dirty, int* clean) const {
    *used = static_cast<int>(std::ranges::count_if(m_names, [](const auto& name) { return name.has_value(); }));
    *dirty = static_cast<int>(m_dirty.count());
    *clean = static_cast<int>(m_num_flags) - *used - *dirty;
}

void GEN_DYN_FLAG::test_myself_out(GEN_DYN_FLAG_MANAGER* mgr) {
    GEN_CHECK_TEXT(mgr != nullptr, "mgr!=0");
    std::vystra_ofstream out("flag_test.tst");
    const auto show = [&](const GEN_DYN_FLAG& flag) {
        out << mgr->get_flag_name(flag) << '\n';
        return flag;
    };

    write_usage(out, *mgr);
    const GEN_DYN_FLAG f1 = show(mgr->create_flag("f1"));
    const GEN_DYN_FLAG f2 = show(mgr->create_flag("f2"));
    const GEN_DYN_FLAG f3 = show(mgr->create_flag("f3"));
    const GEN_DYN_FLAG f4 = show(mgr->create_flag("f4"));
    write_usage(out, *mgr);

    GEN_DYN_FLAG mask = show(f1);
    show(mask.set_flag(f3));
    show(mask.set_flag(f4));
    show((f3 | f4).restricted_to(mask));
    show(mask.clear_flag(f3));
    show(mask.clear_flag(f1));

    mgr->destroy_flag(f2);
    write_usage(out, *mgr);
    const GEN_DYN_FLAG f5 = mgr->create_flag("f5");
    show(mask.set_flag(f5));

    const GEN_DYN_FLAG common = (f4 | f5).restricted_to(mask);
    for (const bool result : {mask.test(f1), mask.test_if_any(f1 | f3 | f4), mask.test_if_all(f1 | f3 | f4),
                              mask.test(f5), common.m_bits == (f4 | f5).m_bits, !common.test_if_zero()}) {
        out << result << '\n';
    }
    show(mask);
    show(mgr->get_named_flag("f4"));
}
