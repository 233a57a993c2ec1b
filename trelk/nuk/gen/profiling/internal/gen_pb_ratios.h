#pragma once

class GEN_PB_IMPL;

// The table of CPU:WC ratios, from which the wall-clock time of parallel work is estimated. It only grows.
namespace GEN_PB {

// Only the first call of a process adds them.
void register_built_in_ratios();

// Sets the factor of a bin that has just joined the tree.
void lookup_cpu_wc_ratio(GEN_PB_IMPL& bin);

}  // namespace GEN_PB
