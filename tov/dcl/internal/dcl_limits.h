#pragma once

// How deeply a filter expression or a JSON document may nest. Code that recurses over one stops here, long before the
// stack ends.
inline constexpr int DCL_MAX_NESTING = 256;
