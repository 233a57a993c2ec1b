#pragma once

#include <QIcon>

#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/fio/fio_file_types.h"

// The icon of a kind of file; VEXQ_GENERIC_FILE_ICON for a kind without one of its own. GUI thread only.
VEXQ_EXPORT QIcon vexq_get_file_type_icon(FIO_FILE_TYPE type);
