// Standard output as the console display sees it, and the colours of its lines.
#pragma once

#include <cstdint>
#include <string>

class MSG_POST;

bool msg_stdout_is_terminal();

// The colour of a message's line, or of an internal error; MSG_D::NO_COLOR where colours are not to be used.
uint16_t msg_message_color(const MSG_POST& msg);
uint16_t msg_internal_error_color();

// Writes the text and a line feed in one piece. MSG_D::NO_COLOR adds no escape sequence.
void msg_write_line(std::string text, uint16_t color, bool flush);
