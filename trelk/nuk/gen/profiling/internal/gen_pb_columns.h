#pragma once

#include <string>

class GEN_PB_IMPL;

// The columns of figures that stand before the names in a report. Every cell is followed by `separator`.
namespace GEN_PB {

std::string format_titles(char separator);

// The bin's figures must have been computed.
std::string format_figures(const GEN_PB_IMPL& bin, char separator);

}  // namespace GEN_PB
