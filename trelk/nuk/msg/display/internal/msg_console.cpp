#include "trelk/nuk/msg/display/internal/msg_console.h"

#include <unistd.h>

#include <array>
#include <cstdio>

#include "trelk/nuk/osi/osi_descriptor_query.h"

namespace {

// The terminal's codes for the colours 0 to 15, whose bits stand for blue, green, red and bright.
constexpr std::array TERMINAL_COLORS = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

}  // namespace

bool msg_stdout_is_terminal() {
    return osi_descriptor_is_terminal(STDOUT_FILENO);
}

void msg_write_line(std::string text, uint16_t color, bool flush) {
    if (color < TERMINAL_COLORS.size()) {
        text = "\033[" + std::to_string(TERMINAL_COLORS[color]) + 'm' + text + "\033[0m";
    }
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (flush) {
        std::fflush(stdout);
    }
}
