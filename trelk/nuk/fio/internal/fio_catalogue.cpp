#include "trelk/nuk/fio/internal/fio_catalogue.h"

#include <array>

namespace {

// The short names by which the data file gives traits and flags.
constexpr int32_t SOURCE = FIO_TRAIT_SOURCE;
constexpr int32_t DESIGN = FIO_TRAIT_DESIGN;
constexpr int32_t PROJECT = FIO_TRAIT_PROJECT;
constexpr int32_t REPORT = FIO_TRAIT_REPORT;
constexpr int32_t OUTPUT = FIO_TRAIT_OUTPUT;
constexpr int32_t SCRIPT = FIO_TRAIT_SCRIPT;
constexpr int32_t OTHER = FIO_TRAIT_OTHER;
constexpr int32_t HIDDEN = FIO_TRAIT_HIDDEN;
constexpr int32_t OSTRIGAL = FIO_TRAIT_OSTRIGAL;
constexpr int32_t PROBE_INTERFACE = FIO_TRAIT_PROBE_INTERFACE;
constexpr int32_t TEST_BENCH = FIO_TRAIT_TEST_BENCH;
constexpr int32_t RESULTS = FIO_TRAIT_RESULTS;
constexpr int32_t SIMULATION_INPUT = FIO_TRAIT_SIMULATION_INPUT;
constexpr int32_t DEBUG_STIMULUS = FIO_TRAIT_DEBUG_STIMULUS;
constexpr int32_t STATE_MACHINE = FIO_TRAIT_STATE_MACHINE;
constexpr int32_t IP_VARIATION = FIO_TRAIT_IP_VARIATION;
constexpr int32_t POWER = FIO_TRAIT_POWER;
constexpr int32_t POWER_MODEL = FIO_TRAIT_POWER_MODEL;
constexpr int32_t GROUP_DESIGN = FIO_TRAIT_GROUP_DESIGN;
constexpr int32_t GROUP_MEMORY = FIO_TRAIT_GROUP_MEMORY;
constexpr int32_t GROUP_VERIFICATION = FIO_TRAIT_GROUP_VERIFICATION;
constexpr int32_t GROUP_OTHER = FIO_TRAIT_GROUP_OTHER;
constexpr int32_t DEFAULT = FIO_EXTENSION_FLAG_DEFAULT;
constexpr int32_t ARCHIVED = FIO_EXTENSION_FLAG_ARCHIVED;
constexpr int32_t CORE = FIO_EXTENSION_FLAG_CORE_VARIATION;

constexpr FIO_KIND_ROW KINDS[] = {
#define FIO_KIND(id, name, editor, traits, document_kind) \
    {FIO_FILE_##id, name, &document_kind, FIO_EDITOR_##editor, traits},
#define FIO_EXTENSION(...)
#define FIO_SHARED_EXTENSION(...)
#include "trelk/nuk/fio/data/fio_file_types.def"
};

constexpr const char* EXTENSION_TEXTS[] = {
#define FIO_KIND(...)
#define FIO_EXTENSION(id, text, flags) text,
#define FIO_SHARED_EXTENSION(...)
#include "trelk/nuk/fio/data/fio_file_types.def"
};

constexpr size_t EXTENSION_ROW_COUNT = FIO_EXTENSION_TYPE_COUNT
#define FIO_KIND(...)
#define FIO_EXTENSION(...)
#define FIO_SHARED_EXTENSION(...) +1
#include "trelk/nuk/fio/data/fio_file_types.def"
    ;

// Each extension row belongs to the kind above it.
constexpr auto make_extension_rows() {
    std::array<FIO_EXTENSION_ROW, EXTENSION_ROW_COUNT> rows{};
    size_t count = 0;
    FIO_FILE_TYPE kind = FIO_FILE_INVALID;
    const auto add = [&](FIO_EXTENSION_TYPE extension, int32_t flags) {
        rows[count++] = {extension, EXTENSION_TEXTS[extension], kind, flags};
    };
#define FIO_KIND(id, ...) kind = FIO_FILE_##id;
#define FIO_EXTENSION(id, text, flags) add(FIO_EXTENSION_##id, flags);
#define FIO_SHARED_EXTENSION(id, flags) add(FIO_EXTENSION_##id, flags);
#include "trelk/nuk/fio/data/fio_file_types.def"
    return rows;
}

constexpr auto EXTENSIONS = make_extension_rows();

constexpr FIO_NAME_ROW EDITOR_NAMES[] = {
    {FIO_EDITOR_NONE, " "},
    {FIO_EDITOR_WAVEFORM, "Waveform/Vector Files"},
    {FIO_EDITOR_MEMORY, "Memory Files"},
    {FIO_EDITOR_TEXT, "Text Files"},
    {FIO_EDITOR_GRAPHIC, "Graphic Files"},
    {FIO_EDITOR_BROWSER, "Browser Files"},
    {FIO_EDITOR_PROGRAMMING, "Programming Files"},
    {FIO_EDITOR_OSTRIGAL, "Ostrigal Logic Analyzer Files"},
    {FIO_EDITOR_PROBE_INTERFACE, "Probe Interface Files"},
    {FIO_EDITOR_ASSIGNMENT, "Assignment Files"},
    {FIO_EDITOR_CHIP, "Chip Files"},
    {FIO_EDITOR_ATOM_PROPERTY, "Atom Property Files"},
    {FIO_EDITOR_DEBUG_STIMULUS, "Debug Stimulus Files"},
    {FIO_EDITOR_STATE_MACHINE, "State Machine Files"},
    {FIO_EDITOR_IP_VARIATION, "IP Variation Files"},
    {FIO_EDITOR_EXPORTED_PARTITION, "Exported Design Partition Files"},
    {FIO_EDITOR_FENDREL, "Fendrel System Files"},
    {FIO_EDITOR_IP, "IP Files"},
    {FIO_EDITOR_IMAGE_BUILDER, "Image Builder Files"},
    {FIO_EDITOR_POWER, "Power Study Files"},
    {FIO_EDITOR_SUBSYSTEM, "Subsystem Editor Files"},
    {FIO_EDITOR_POWER_MODEL, "Power Study Files"},
    {FIO_EDITOR_ALL, "All Files (*.*)"},
};

constexpr FIO_NAME_ROW TRAIT_NAMES[] = {
    {FIO_TRAIT_SOURCE, "Source Files"},
    {FIO_TRAIT_DESIGN, "Design Files"},
    {FIO_TRAIT_PROJECT, "Project Files"},
    {FIO_TRAIT_REPORT, "HTML/Text-Format Report Files"},
    {FIO_TRAIT_OUTPUT, "Output Files"},
    {FIO_TRAIT_SCRIPT, "Script Files"},
    {FIO_TRAIT_OTHER, "Other Files"},
    {FIO_TRAIT_HIDDEN, "Hidden Files"},
    {FIO_TRAIT_OSTRIGAL, "Ostrigal Logic Analyzer Files"},
    {FIO_TRAIT_PROBE_INTERFACE, "Probe Interface Files"},
    {FIO_TRAIT_TEST_BENCH, "Test Bench Output Files"},
    {FIO_TRAIT_RESULTS, "Project Results Files"},
    {FIO_TRAIT_SIMULATION_INPUT, "Simulation Input Files"},
    {FIO_TRAIT_DEBUG_STIMULUS, "Debug Stimulus Files"},
    {FIO_TRAIT_STATE_MACHINE, "State Machine Files"},
    {FIO_TRAIT_WORBEL, "Worbel Viewer Info Files"},
    {FIO_TRAIT_IP_VARIATION, "IP Variation Files"},
    {FIO_TRAIT_POWER, "Power Study Files"},
    {FIO_TRAIT_POWER_MODEL, "Power Study Files"},
    {FIO_TRAIT_GROUP_DESIGN, "Design Files"},
    {FIO_TRAIT_GROUP_MEMORY, "Memory Files"},
    {FIO_TRAIT_GROUP_VERIFICATION, "Verification/Debugging Files"},
    {FIO_TRAIT_GROUP_OTHER, "Other Files"},
    {FIO_TRAIT_ALL, "All Files (*.*)"},
};

constexpr FIO_NAME_ROW EXTENSION_FLAG_NAMES[] = {
    {FIO_EXTENSION_FLAG_DEFAULT, "Default Extension"},
    {FIO_EXTENSION_FLAG_ARCHIVED, "Archived Extension"},
    {FIO_EXTENSION_FLAG_CORE_VARIATION, "Core Variation Extension"},
    {FIO_EXTENSION_FLAG_ALL, "All Extensions"},
};

}  // namespace

std::span<const FIO_KIND_ROW> fio_kind_rows() {
    return KINDS;
}

std::span<const FIO_EXTENSION_ROW> fio_extension_rows() {
    return EXTENSIONS;
}

std::span<const FIO_NAME_ROW> fio_editor_names() {
    return EDITOR_NAMES;
}

std::span<const FIO_NAME_ROW> fio_trait_names() {
    return TRAIT_NAMES;
}

std::span<const FIO_NAME_ROW> fio_extension_flag_names() {
    return EXTENSION_FLAG_NAMES;
}
