#include "trelk/nuk/ipc/internal/ipc_partition_dealer.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "trelk/nuk/ipc/internal/ipc_check.h"
#include "trelk/nuk/ipc/internal/ipc_debug.h"

namespace {

bool send(THR_NAMED_PIPE* pipe, const std::string& text) {
    return pipe->write(text.data(), text.size()) != -1;
}

}  // namespace

bool IPC_PARTITION_DEALER::connect(const std::function<bool(THR_NAMED_PIPE&)>& await_client) {
    for (size_t worker = 0; worker < m_outgoing.size(); ++worker) {
        if (!await_client(*m_outgoing[worker]) || !await_client(*m_incoming[worker]) ||
            (has_partitions_left() && !deal_to(worker))) {
            return false;
        }
    }
    return true;
}

bool IPC_PARTITION_DEALER::step() {
    for (size_t worker = 0; worker < m_incoming.size() && has_partitions_left(); ++worker) {
        if (!serve(worker)) {
            return false;
        }
    }
    if (m_finished || has_partitions_left()) {
        return true;
    }
    m_finished = true;
    return std::ranges::all_of(m_outgoing, [](THR_NAMED_PIPE* pipe) { return send(pipe, "Finished all partitions"); });
}

bool IPC_PARTITION_DEALER::deal_to(size_t worker) {
    return send(m_outgoing[worker], fmt::format("Partition {} is ready", m_next_partition++));
}

bool IPC_PARTITION_DEALER::serve(size_t worker) {
    std::array<char, 512> answer{};
    THR_NAMED_PIPE& pipe = *m_incoming[worker];
    if (pipe.read(answer.data(), answer.size() - 1) == -1) {
        return pipe.get_error() == THR_PIPE_ERROR_NO_DATA || pipe.get_error() == THR_PIPE_ERROR_MORE_DATA;
    }
    if (answer.data() == fmt::format("Helper {} is done", worker)) {
        return deal_to(worker);
    }
    ipc_debug("Ignoring the answer \"%s\" of worker %zu", answer.data(), worker);
    return true;
}
