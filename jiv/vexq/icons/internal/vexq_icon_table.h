// The rows of the icon catalogue, generated from data/icons.csv.
#pragma once

#include <span>

#include "jiv/vexq/icons/vexq_icon_auto.h"

struct VEXQ_ICON_ROW {
    const char* name;
    const char* files[2];  // the second is mostly null
    int toggle_size;       // unless 0, the files show the states Off and On at this size

    std::span<const char* const> paths() const { return {files, files[1] != nullptr ? 2U : 1U}; }
};

// The row of a value is at that value less one.
extern const VEXQ_ICON_ROW VEXQ_ICON_ROWS[VEXQ_ICON_COUNT];
