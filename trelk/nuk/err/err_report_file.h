// How this library leaves a file behind for the people who support a failing process: whole or not at all.
#pragma once

#include <string_view>

#include "trelk/nuk/err/err_export.h"

enum class ERR_REPORT_FILE_RESULT { WRITTEN, CANNOT_OPEN, WRITE_FAILED };

// Writes the text to a file beside the name, syncs it and renames it over the name, so that a full disk or a failing
// step leaves an earlier file as it was and no work file behind. Where the file system allows, the new file has no
// name until just before the rename, so that a killed writer leaves none either. A name that leads to a device, or to
// anything else that is not a regular file, is written in place, since there is nothing there to keep. A link is
// followed and stays a link. The new file keeps the old one's rights and, where permitted, its owner and group. Where
// the directory refuses a new file or the rename (read-only, or sticky with another user's report in it), a report
// that the user may write is overwritten in place, as a plain open for writing would. errno tells the cause of a
// failure. Any thread may call it, but it allocates, so it is not for a signal handler.
ERR_EXPORT ERR_REPORT_FILE_RESULT err_replace_report_file(const char* name, std::string_view text);
