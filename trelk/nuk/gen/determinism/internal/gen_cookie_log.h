#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "trelk/nuk/gen/determinism/gen_cookie_buster.h"

// The format of the run log: one "module,name,hash" for each cookie.
namespace GEN::COOKIE_BUSTER {

inline constexpr char s_cookie_separator = ',';

// The obfuscation map under which modules and names are disguised.
inline const std::string OBFUSCATION_MAP_NAME = "gen_cookie_buster";

// The cookies of a log, clarified and without descriptions. A last line that has no line end was cut and is dropped.
std::vector<COOKIE> read_cookie_log(std::istream& log);

}  // namespace GEN::COOKIE_BUSTER
