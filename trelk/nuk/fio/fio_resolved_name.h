// Where a path text leads on the disk and what a store does with what it finds there: the file library's face of the
// one resolver that every store of the framework asks (see osi_native_file_resolver.h for the walk, the kinds and the
// table of stores). A store never walks links itself.
//
//     const auto resolved = FIO_PATH("settings.ini").resolve();
//     if (resolved && osi_store_action(OSI_STORE::SETTINGS, resolved->kind) == OSI_FILE_ACTION::REFUSE) {
//         ... osi_refusal_text(OSI_STORE::SETTINGS, resolved->kind) ...
//     }
#pragma once

#include <optional>
#include <string>

#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"

using FIO_RESOLVED_NAME = OSI_RESOLVED_NAME;
using FIO_FILE_KIND = OSI_FILE_KIND;

// The path text as osi_native_path reads it. The end of the result is a native name; osi_text_from_native makes it a
// path text again.
FIO_EXPORT std::optional<FIO_RESOLVED_NAME> fio_resolve_name(const std::string& text);
