#pragma once

// The design library directories of the installation: LIBRARY(enumerator, directory below the root).
// The order gives the values and is the order of the file search.
#define GEN_LIBRARY_TABLE(LIBRARY)                                                 \
    LIBRARY(GEN_LIB_ROOT, "")                                                      \
    LIBRARY(GEN_LIB_LIBRARIES, "libraries/")                                       \
    LIBRARY(GEN_LIB_VHDL, "libraries/vhdl/")                                       \
    LIBRARY(GEN_LIB_PRIMITIVES, "libraries/primitives/")                           \
    LIBRARY(GEN_LIB_PRIMITIVES_PIN, "libraries/primitives/pin/")                   \
    LIBRARY(GEN_LIB_PRIMITIVES_BUFFER, "libraries/primitives/buffer/")             \
    LIBRARY(GEN_LIB_PRIMITIVES_LOGIC, "libraries/primitives/logic/")               \
    LIBRARY(GEN_LIB_PRIMITIVES_STORAGE, "libraries/primitives/storage/")           \
    LIBRARY(GEN_LIB_PRIMITIVES_OTHER, "libraries/primitives/other/")               \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_CAVREL, "libraries/new_kalvoids/cavrel/")         \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_DORNAK, "libraries/new_kalvoids/dornak/")         \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_FELMAR_A, "libraries/new_kalvoids/felmar_a/")     \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_FELMAR_B1, "libraries/new_kalvoids/felmar_b1/")   \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_FELMAR_B2, "libraries/new_kalvoids/felmar_b2/")   \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_FELMAR_B3, "libraries/new_kalvoids/felmar_b3/")   \
    LIBRARY(GEN_LIB_NEW_KALVOIDS_COMMON, "libraries/new_kalvoids/common/")         \
    LIBRARY(GEN_LIB_KALVOIDS_UNDER_TEST, "common/not_shipped/kalvoids/")           \
    LIBRARY(GEN_LIB_KALVOIDS, "libraries/kalvoids/")                               \
    LIBRARY(GEN_LIB_KALVOIDS_ARITHMETIC, "libraries/kalvoids/arithmetic/")         \
    LIBRARY(GEN_LIB_KALVOIDS_GATES, "libraries/kalvoids/gates/")                   \
    LIBRARY(GEN_LIB_KALVOIDS_IO, "libraries/kalvoids/io/")                         \
    LIBRARY(GEN_LIB_KALVOIDS_STORAGE, "libraries/kalvoids/storage/")               \
    LIBRARY(GEN_LIB_KALVOIDS_EMBEDDED_LOGIC, "libraries/kalvoids/embedded_logic/") \
    LIBRARY(GEN_LIB_CORES, "libraries/cores/")                                     \
    LIBRARY(GEN_LIB_OTHERS, "libraries/others/")                                   \
    LIBRARY(GEN_LIB_OTHERS_LEGACY, "libraries/others/legacy/")                     \
    LIBRARY(GEN_LIB_OTHERS_CONTRIBUTED, "libraries/others/contributed/")           \
    LIBRARY(GEN_LIB_VITAL, "libraries/vital/")                                     \
    LIBRARY(GEN_LIB_EDA_SIMULATION, "eda/simulation/")                             \
    LIBRARY(GEN_LIB_EDA_SYNTHESIS, "eda/synthesis/")                               \
    LIBRARY(GEN_LIB_EDA_TIMING, "eda/timing/")                                     \
    LIBRARY(GEN_LIB_EDA_VERIFICATION, "eda/verification/")                         \
    LIBRARY(GEN_LIB_EDA_LAYOUT, "eda/layout/")                                     \
    LIBRARY(GEN_LIB_EDA_BOARD, "eda/board/")                                       \
    LIBRARY(GEN_LIB_OUTSIDE_SYNTHESIS, "libraries/outside_synthesis/")             \
    LIBRARY(GEN_LIB_BOOT_SOFTWARE, "libraries/boot_software/")                     \
    LIBRARY(GEN_LIB_EVALUATION_CORES, "libraries/evaluation_cores/")               \
    LIBRARY(GEN_LIB_CIRCUIT_SIMULATOR, "eda/circuit_simulator/")                   \
    LIBRARY(GEN_LIB_VHDL_DEFINITIONS, "libraries/vhdl/definitions/")               \
    LIBRARY(GEN_LIB_STRUCTURED_ASIC, "libraries/structured_asic/")

enum GEN_LIBRARY_TYPE : int {
#define GEN_LIBRARY_ENUMERATOR(enumerator, directory) enumerator,
    GEN_LIBRARY_TABLE(GEN_LIBRARY_ENUMERATOR)
#undef GEN_LIBRARY_ENUMERATOR
};

inline constexpr int GEN_LIB_SIZE = GEN_LIB_STRUCTURED_ASIC + 1;
