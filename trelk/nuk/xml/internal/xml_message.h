#pragma once

#include "trelk/h/msg_d_level.h"

inline constexpr MSG_D_LEVEL XML_LEVEL_SUMMARY = 0;
inline constexpr MSG_D_LEVEL XML_LEVEL_PROGRESS = 2;
inline constexpr MSG_D_LEVEL XML_LEVEL_DETAIL = 3;

void xml_debug(MSG_D_LEVEL level, const char* format, ...) __attribute__((format(printf, 2, 3)));
