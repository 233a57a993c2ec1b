#pragma once

#include <vector>

class GEN_PB_IMPL;

namespace GEN_PB {

// The bins with a tag, children before their parents, as the main report met them.
extern std::vector<GEN_PB_IMPL*> s_tagged_bins;

// Rearranges the finished tree for the tagged report, and empties s_tagged_bins. The root gets a child for each tag,
// and the bins of that tag move there with their time, under copies of their old ancestors:
//
//     app::load::parse [tag IO]   becomes   app::IO::load::parse
//     app::load                   stays, without the time of parse
void build_tagged_bins();

}  // namespace GEN_PB
