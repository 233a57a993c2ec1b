#include "jiv/vexq/tests/x_server.h"

#include <stdexcept>

namespace brenvox_testing {
namespace {

void wait_for(const CHILD_PROCESS& child, const char* text) {
    if (!child.wait_for_output(text)) {
        throw std::runtime_error("the X session did not start: " + child.err());
    }
}

// The server picks a free display and prints its number when it is ready.
std::string display_of(const CHILD_PROCESS& server) {
    wait_for(server, "\n");
    return ":" + std::to_string(std::stoi(server.out()));
}

}  // namespace

X_SERVER::X_SERVER()
    : m_server({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"}),
      m_display(display_of(m_server)),
      m_window_manager({"openbox", "--sm-disable", "--startup", "echo managing"}, {.environment = environment()}) {
    wait_for(m_window_manager, "managing");
}

std::map<std::string, std::string> X_SERVER::environment() const {
    // Nothing here draws with OpenGL, whose driver is slow to load and leaks when unloaded.
    return {{"DISPLAY", m_display}, {"QT_QPA_PLATFORM", "xcb"}, {"QT_XCB_GL_INTEGRATION", "none"}};
}

std::string X_SERVER::xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    return output_of(arguments, {.environment = environment()});
}

void X_SERVER::click(int x, int y) const {
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

}  // namespace brenvox_testing
