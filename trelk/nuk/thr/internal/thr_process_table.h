// What the kernel tells about processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct THR_PROCESS_FACTS {
    int id = 0;
    int parent_id = 0;
    int group_id = 0;
    bool ended = false;  // but not yet reaped
};

// True also for a process of another user, and for one that has ended but is not yet reaped.
bool thr_process_exists(int process_id);

std::optional<THR_PROCESS_FACTS> thr_read_process_facts(int process_id);

// With a final '/'; empty when unknown.
std::string thr_get_executable_directory();

std::vector<int> thr_list_own_thread_ids();
