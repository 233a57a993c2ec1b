// Filter entries for file dialogs, such as "Source Files (*.v *.sv)", made from the catalogue of file kinds. Each
// extension appears once, whatever its letter case. Any thread may call these functions.
#pragma once

#include <list>
#include <string>

#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/fio/fio_file_types.h"

// The patterns follow the order of the list.
VEXQ_EXPORT std::string vexq_create_filter(std::string description, const std::list<FIO_FILE_TYPE>& file_types);

// For the editor's kinds that have any of the trait's bits; FIO_TRAIT_ALL and FIO_EDITOR_ALL select all. An empty
// description is replaced by the trait's name, if it has one.
VEXQ_EXPORT std::string vexq_create_filter(FIO_FILE_TYPE_FLAG trait, std::string description, FIO_EDITOR_TYPE editor);
