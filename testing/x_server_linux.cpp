#include "testing/x_server.h"

#include <cstdlib>
#include <stdexcept>

namespace brenvox_testing {
namespace {

// Longer than a window manager's own pause between two clicks, shorter than any double-click interval.
constexpr const char* CLICK_DELAY_MS = "40";
constexpr int DRAG_STEPS = 8;

// xdotool's mousemove --sync waits for the pointer to move, and long when it is already there: so the pointer first
// goes one pixel aside.
std::vector<std::string> move_to(int x, int y) {
    return {"mousemove", std::to_string(x + 1), std::to_string(y), "mousemove",
            "--sync",    std::to_string(x),     std::to_string(y)};
}

void wait_for(const CHILD_PROCESS& child, const char* text) {
    if (!child.wait_for_output(text)) {
        throw std::runtime_error("the X session did not start: " + child.err());
    }
}

// With -displayfd the server itself picks a display that no other server holds, and prints its number when ready.
std::string display_of(const CHILD_PROCESS& server) {
    wait_for(server, "\n");
    return ":" + std::to_string(std::stoi(server.out()));
}

}  // namespace

X_SERVER::X_SERVER()
    : m_server({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"}),
      m_display(display_of(m_server)),
      m_window_manager({"openbox", "--sm-disable", "--startup", "echo managing"}, {.environment = [this] {
                           std::map<std::string, std::string> own = environment();
                           own["XDG_CACHE_HOME"] = m_window_manager_cache.path();
                           return own;
                       }()}) {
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

void X_SERVER::key(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"key", "--clearmodifiers", "--delay", CLICK_DELAY_MS};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    xdotool(arguments);
}

void X_SERVER::type(const std::string& text) const {
    xdotool({"type", "--delay", CLICK_DELAY_MS, "--", text});
}

void X_SERVER::click(int x, int y, int button, const std::vector<std::string>& held) const {
    std::vector<std::string> arguments = move_to(x, y);
    for (const std::string& key : held) {
        arguments.insert(arguments.end(), {"keydown", key});
    }
    arguments.insert(arguments.end(), {"click", std::to_string(button)});
    for (const std::string& key : held) {
        arguments.insert(arguments.end(), {"keyup", key});
    }
    xdotool(arguments);
}

void X_SERVER::double_click(int x, int y) const {
    std::vector<std::string> arguments = move_to(x, y);
    arguments.insert(arguments.end(), {"click", "--repeat", "2", "--delay", CLICK_DELAY_MS, "1"});
    xdotool(arguments);
}

std::vector<std::string> X_SERVER::drag_arguments(int from_x, int from_y, int to_x, int to_y) const {
    std::vector<std::string> arguments = {"xdotool"};
    const std::vector<std::string> start = move_to(from_x, from_y);
    arguments.insert(arguments.end(), start.begin(), start.end());
    arguments.insert(arguments.end(), {"mousedown", "1"});
    // In steps, so that the program sees a move beyond its drag distance before the end.
    for (int step = 1; step <= DRAG_STEPS; ++step) {
        arguments.insert(arguments.end(),
                         {"sleep", "0.05", "mousemove", std::to_string(from_x + (to_x - from_x) * step / DRAG_STEPS),
                          std::to_string(from_y + (to_y - from_y) * step / DRAG_STEPS)});
    }
    arguments.insert(arguments.end(), {"sleep", "0.05", "mouseup", "1"});
    return arguments;
}

void X_SERVER::drag(int from_x, int from_y, int to_x, int to_y) const {
    output_of(drag_arguments(from_x, from_y, to_x, to_y), {.environment = environment()});
}

std::unique_ptr<CHILD_PROCESS> X_SERVER::start_drag(int from_x, int from_y, int to_x, int to_y) const {
    return std::make_unique<CHILD_PROCESS>(drag_arguments(from_x, from_y, to_x, to_y),
                                           CHILD_OPTIONS{.environment = environment()});
}

void X_SERVER::wheel(int x, int y, int clicks) const {
    // Buttons 4 and 5 are the wheel's two directions.
    const char* button = clicks > 0 ? "4" : "5";
    std::vector<std::string> arguments = move_to(x, y);
    arguments.insert(arguments.end(),
                     {"click", "--repeat", std::to_string(std::abs(clicks)), "--delay", CLICK_DELAY_MS, button});
    xdotool(arguments);
}

}  // namespace brenvox_testing
