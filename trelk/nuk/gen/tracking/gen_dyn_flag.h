// Named bits that are handed out, given back and reused at run time. Nothing here is thread-safe.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

class GEN_DYN_FLAG_MANAGER;

// A set of flags. Single flags come from a GEN_DYN_FLAG_MANAGER.
class GEN_EXPORT GEN_DYN_FLAG {
public:
    GEN_DYN_FLAG() = default;

    // Change this set, and return the result.
    GEN_DYN_FLAG set_flag(const GEN_DYN_FLAG& flags) { return *this = *this | flags; }
    GEN_DYN_FLAG clear_flag(const GEN_DYN_FLAG& flags) { return *this = restricted_to(~flags); }

    GEN_DYN_FLAG restricted_to(const GEN_DYN_FLAG& flags) const { return GEN_DYN_FLAG(m_bits & flags.m_bits); }

    bool test(const GEN_DYN_FLAG& flags) const { return (m_bits & flags.m_bits) != 0; }
    bool test_if_any(const GEN_DYN_FLAG& flags) const { return test(flags); }
    bool test_if_all(const GEN_DYN_FLAG& flags) const { return (m_bits & flags.m_bits) == flags.m_bits; }
    bool test_if_zero() const { return m_bits == 0; }

    friend GEN_DYN_FLAG operator~(const GEN_DYN_FLAG& flags) { return GEN_DYN_FLAG(~flags.m_bits); }
    friend GEN_DYN_FLAG operator|(const GEN_DYN_FLAG& a, const GEN_DYN_FLAG& b) {
        return GEN_DYN_FLAG(a.m_bits | b.m_bits);
    }
    friend GEN_DYN_FLAG operator|=(GEN_DYN_FLAG& a, const GEN_DYN_FLAG& b) { return a.set_flag(b); }

    // Exercises `mgr` and writes the results to "flag_test.tst" in the current directory.
    // The flags "f1", "f3", "f4" and "f5" stay in the manager.
    static void test_myself_out(GEN_DYN_FLAG_MANAGER* mgr);

private:
    friend class GEN_DYN_FLAG_MANAGER;

    explicit GEN_DYN_FLAG(uint32_t bits) : m_bits(bits) {}

    uint32_t m_bits = 0;
};

// Implemented by whoever knows all the objects that carry flags.
class GEN_EXPORT GEN_DYN_FLAG_CLEARER {
public:
    GEN_DYN_FLAG_CLEARER() = default;
    GEN_DYN_FLAG_CLEARER(const GEN_DYN_FLAG_CLEARER&) = default;
    GEN_DYN_FLAG_CLEARER& operator=(const GEN_DYN_FLAG_CLEARER&) = default;
    virtual ~GEN_DYN_FLAG_CLEARER() = default;

    // Clears these bits in every object.
    virtual void clear_flags(const GEN_DYN_FLAG& bits) = 0;
};

// Hands out 32 flags by name. A destroyed flag's bit may still be set in objects, so its slot is "dirty" until the
// clean slots run out; one call of the clearer then cleans all the dirty ones.
class GEN_EXPORT GEN_DYN_FLAG_MANAGER {
public:
    // Starts by having all bits cleared. The clearer is not owned, and must outlive the manager.
    explicit GEN_DYN_FLAG_MANAGER(GEN_DYN_FLAG_CLEARER* clearer);

    // A 33rd flag is an internal error, and so is a name that a slot below the first clean one holds already.
    GEN_DYN_FLAG create_flag(const char* name);

    // Ignores an empty set. Anything else but one live flag is an internal error.
    void destroy_flag(const GEN_DYN_FLAG& flag);

    // An unknown name is an internal error.
    GEN_DYN_FLAG get_named_flag(const char* name) const;

    // "(0x5) f1 | f3". A bit without a name shows as "DIRTY" or "BAD_FLAG".
    std::string get_flag_name(const GEN_DYN_FLAG& flag) const;

    // The number of slots in each state.
    void get_usage_stats(int* used, int* dirty, int* clean) const;

private:
    static constexpr size_t m_num_flags = 32;

    size_t choose_slot(const char* name) const;

    std::array<std::optional<std::string>, m_num_flags> m_names;
    std::bitset<m_num_flags> m_dirty;
    GEN_DYN_FLAG_CLEARER* m_clearer;
};
