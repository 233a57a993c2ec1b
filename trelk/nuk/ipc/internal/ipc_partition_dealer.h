#pragma once

#include <functional>
#include <span>

#include "trelk/nuk/thr/thr_named_pipe.h"

// Deals numbered partitions to workers, each time one reports that it is done. The pipes are borrowed.
class IPC_PARTITION_DEALER {
public:
    // Deals nothing.
    IPC_PARTITION_DEALER() = default;
    IPC_PARTITION_DEALER(std::span<THR_NAMED_PIPE*> outgoing, std::span<THR_NAMED_PIPE*> incoming, int partition_count)
        : m_outgoing(outgoing), m_incoming(incoming), m_partition_count(partition_count), m_finished(false) {}

    // Waits for every worker through `await_client` and gives it a first partition. Both are false for a broken pipe.
    bool connect(const std::function<bool(THR_NAMED_PIPE&)>& await_client);

    // Answers the reports that have come. Never waits.
    bool step();

    bool is_finished() const { return m_finished; }

private:
    bool has_partitions_left() const { return m_next_partition < m_partition_count; }
    bool deal_to(size_t worker);
    bool serve(size_t worker);

    std::span<THR_NAMED_PIPE*> m_outgoing;
    std::span<THR_NAMED_PIPE*> m_incoming;
    int m_partition_count = 0;
    int m_next_partition = 0;
    bool m_finished = true;
};
