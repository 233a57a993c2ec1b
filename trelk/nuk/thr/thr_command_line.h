// The syntax of the command lines that start child processes.
//
// Blanks and tabs separate words, except between double quotes. A backslash is an ordinary character unless a run of
// them ends at a double quote: there each pair gives one backslash, and an odd one makes the quote ordinary. Inside
// quotes, two quotes give one. Nothing else is special.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/thr/thr_export.h"

THR_EXPORT std::vector<std::string> thr_split_command_line(std::string_view command_line);

// Writes any text so that it is split into exactly one word, itself. This is the syntax above, not the shell's: a line
// that goes to /bin/sh instead goes through thr_command_line_for_shell first.
THR_EXPORT std::string thr_quote_argument(std::string_view argument);

// The same words for /bin/sh: each in single quotes, so that the shell expands, substitutes and runs nothing in them.
THR_EXPORT std::string thr_quote_for_shell(std::string_view argument);

// A command line of the syntax above, split and quoted again for /bin/sh, so that the shell runs the same program with
// the same words.
THR_EXPORT std::string thr_command_line_for_shell(std::string_view command_line);
