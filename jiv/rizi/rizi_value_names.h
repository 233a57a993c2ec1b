// The names under which settings are stored, so that every program uses the same. rizi_value_names.inc lists them.
#pragma once

#include "jiv/rizi/rizi_export.h"

#define RIZI_VALUE_NAME(constant, name) RIZI_EXPORT extern const char* const constant;
#include "jiv/rizi/rizi_value_names.inc"
#undef RIZI_VALUE_NAME

RIZI_EXPORT extern const char* const RIZI_VEXQ_RADIAL_MENU_ID[8];

// Elements 1 to 22: the identifier of a resizable dialog and the names of its width and height. All are spares.
RIZI_EXPORT extern const unsigned long RIZI_VEXQ_RESIZING_ID[24];
RIZI_EXPORT extern const char* const RIZI_VEXQ_RESIZING_CX[24];
RIZI_EXPORT extern const char* const RIZI_VEXQ_RESIZING_CY[24];
