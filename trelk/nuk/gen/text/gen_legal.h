#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// The product's legal texts, line by line. A line that is continued by the next one ends in a blank.
extern GEN_EXPORT const char* const GEN_LEGAL_BANNER_ARRAY[];
extern GEN_EXPORT const int GEN_LEGAL_BANNER_ARRAY_SIZE;
extern GEN_EXPORT const char* const GEN_LEGAL_TRADEMARK_ARRAY[];
extern GEN_EXPORT const int GEN_LEGAL_TRADEMARK_ARRAY_SIZE;
extern GEN_EXPORT const char* const GEN_COPYRIGHT_WARNING_ARRAY[];
extern GEN_EXPORT const int GEN_COPYRIGHT_WARNING_ARRAY_SIZE;

// The disclaimer of bitstream encryption; its lines are padded with blanks to 62 characters.
extern GEN_EXPORT const char* const GEN_LEGAL_BSTRM_ENC_ARRAY[];
extern GEN_EXPORT const int GEN_LEGAL_BSTRM_ENC_ARRAY_SIZE;

// Each as one paragraph without line feeds.
GEN_EXPORT std::string gen_get_legal_banner();
GEN_EXPORT std::string gen_get_legal_trademark_text();
GEN_EXPORT std::string gen_get_legal_warning_text();

// The disclaimer with a line feed after each line and the padding cut to one blank.
GEN_EXPORT std::string gen_get_bitstream_encryption_legal_text();

// Blocks for the head of a generated file. Every line begins with `prefix`, the file's comment marker (may be null).
// The first is the copyright line and the banner, the second a warning against editing the file's ports by hand.
GEN_EXPORT std::string gen_get_legal_text(const char* prefix);
GEN_EXPORT std::string gen_get_do_not_edit_text(const char* prefix);
