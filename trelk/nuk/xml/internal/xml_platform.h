#pragma once

// Xerces-C counts its initialisations without a lock; these calls share one.
void xml_platform_initialize();
void xml_platform_terminate();

#include <cstdint>

// The size of the file that a parse reads, or 0 when it has none.
uint64_t xml_file_size(const char* path);
