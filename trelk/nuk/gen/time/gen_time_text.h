// Dates, times of day and durations as text.
// Dates are in local time, with English names whatever the process's locale. A time too far from the present for the
// calendar gives the empty text, or false. Everything here may be called from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// "Tue Jul 04 02:40:00 2017" for a count of seconds since the epoch.
GEN_EXPORT std::string gen_get_date_and_time(int64_t seconds);
GEN_EXPORT std::string gen_get_current_date_and_time();

// "02:40:00"
GEN_EXPORT std::string gen_get_current_time();

// "2017-07-04 02:40:00"
GEN_EXPORT std::string gen_get_iso_style_date_and_time(int64_t seconds);

// "Tue Jul 04 02:40:00.250 2017"
GEN_EXPORT std::string gen_get_formatted_time_from_milliseconds(int64_t milliseconds);

// Formats with a strftime format. Returns false and leaves *out alone when the text would be empty or longer than
// 249 characters. A null `out` only tests the format.
GEN_EXPORT bool gen_format_date_and_time(int64_t seconds, std::string* out, const char* format);
GEN_EXPORT bool gen_format_current_date_and_time(std::string* out, const char* format);

// A duration as "HH:MM:SS", or "D:HH:MM:SS" from one day on. A negative one starts with "-".
GEN_EXPORT std::string gen_format_elapsed_time(const int64_t& seconds);

// The same, with the fraction of a second cut off.
GEN_EXPORT std::string gen_format_elapsed_sec(const double& seconds);
