#include "jiv/rizi/rizi_value_names.h"

// Extern and exported in the definitions too, so that they stay visible whichever declaration comes first: a constant
// at namespace scope is otherwise local to its file.
#define RIZI_VALUE_NAME(constant, name) RIZI_EXPORT extern const char* const constant = name;
#include "jiv/rizi/rizi_value_names.inc"
#undef RIZI_VALUE_NAME

RIZI_EXPORT extern const char* const RIZI_VEXQ_RADIAL_MENU_ID[] = {"Menu ID 1", "Menu ID 2", "Menu ID 3", "Menu ID 4",
                                                                   "Menu ID 5", "Menu ID 6", "Menu ID 7", "Menu ID 8"};

RIZI_EXPORT extern const unsigned long RIZI_VEXQ_RESIZING_ID[] = {23,   1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                                                  1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
                                                                  1016, 1017, 1018, 1019, 1020, 1021, 1022, 0};
RIZI_EXPORT extern const char* const RIZI_VEXQ_RESIZING_CX[] = {"",
                                                                "Dialog_01 CX",
                                                                "Dialog_02 CX",
                                                                "Dialog_03 CX",
                                                                "Dialog_04 CX",
                                                                "Dialog_05 CX",
                                                                "Dialog_06 CX",
                                                                "Dialog_07 CX",
                                                                "Dialog_08 CX",
                                                                "Dialog_09 CX",
                                                                "Dialog_10 CX",
                                                                "Dialog_11 CX",
                                                                "Dialog_12 CX",
                                                                "Dialog_13 CX",
                                                                "Dialog_14 CX",
                                                                "Dialog_15 CX",
                                                                "Dialog_16 CX",
                                                                "Dialog_17 CX",
                                                                "Dialog_18 CX",
                                                                "Dialog_19 CX",
                                                                "Dialog_20 CX",
                                                                "Dialog_21 CX",
                                                                "Dialog_22 CX",
                                                                ""};
RIZI_EXPORT extern const char* const RIZI_VEXQ_RESIZING_CY[] = {"",
                                                                "Dialog_01 CY",
                                                                "Dialog_02 CY",
                                                                "Dialog_03 CY",
                                                                "Dialog_04 CY",
                                                                "Dialog_05 CY",
                                                                "Dialog_06 CY",
                                                                "Dialog_07 CY",
                                                                "Dialog_08 CY",
                                                                "Dialog_09 CY",
                                                                "Dialog_10 CY",
                                                                "Dialog_11 CY",
                                                                "Dialog_12 CY",
                                                                "Dialog_13 CY",
                                                                "Dialog_14 CY",
                                                                "Dialog_15 CY",
                                                                "Dialog_16 CY",
                                                                "Dialog_17 CY",
                                                                "Dialog_18 CY",
                                                                "Dialog_19 CY",
                                                                "Dialog_20 CY",
                                                                "Dialog_21 CY",
                                                                "Dialog_22 CY",
                                                                ""};
