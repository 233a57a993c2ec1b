#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "trelk/nuk/mem/internal/mem_check.h"

// Gives names ids that they keep for good, and holds the stack of those in force; "Root" is id 0 and the bottom.
// Any thread may read the current id; all else is for the holder of the profile bins' mutex.
class MEM_ID_REGISTRY {
public:
    MEM_ID_REGISTRY() { push("Root"); }

    void push(const std::string& name) {
        const auto [entry, is_new] = m_ids.try_emplace(name, static_cast<std::uint32_t>(m_names.size()));
        if (is_new) {
            m_names.push_back(name);
        }
        m_pb_id_stack.push_back(entry->second);
        m_current_id = entry->second;
    }

    void pop() {
        m_pb_id_stack.pop_back();
        MEM_CHECK(!m_pb_id_stack.empty());
        m_current_id = m_pb_id_stack.back();
    }

    void pop(const std::string& name) {
        MEM_CHECK(name == get_curr_name());
        pop();
    }

    std::uint32_t current_id() const { return m_current_id; }
    const std::string& get_curr_name() const { return m_names[m_current_id]; }
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::uint32_t> m_ids;
    std::vector<std::uint32_t> m_pb_id_stack;
    std::atomic<std::uint32_t> m_current_id = 0;
};

// Copies of the names, by id.
std::vector<std::string> mem_bin_names();
std::vector<std::string> mem_tag_names();
