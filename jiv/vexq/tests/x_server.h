#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brenvox_testing {

// A private X server, 1600 by 1200, with a window manager, for tests in which pointer, focus or clipboard matter.
// Both end with the object. Failures throw.
class X_SERVER {
public:
    X_SERVER();

    // What a program needs in its environment to use this server.
    std::map<std::string, std::string> environment() const;

    // Runs xdotool and returns its output.
    std::string xdotool(std::vector<std::string> arguments) const;

    // Clicks the left button at a point of the screen.
    void click(int x, int y) const;

private:
    CHILD_PROCESS m_server;
    std::string m_display;
    CHILD_PROCESS m_window_manager;
};

}  // namespace brenvox_testing
