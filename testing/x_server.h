#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {

// A private X server, 1600 by 1200, on a display that it picks itself among the free ones, with a window manager,
// for tests in which pointer, focus, clipboard or real input matter. Both end with the object. Failures throw.
//
// The input functions return once the server has taken the input; the program under test still has to read it.
class X_SERVER {
public:
    X_SERVER();

    // What a program needs in its environment to use this server, and the display alone (":7").
    std::map<std::string, std::string> environment() const;
    const std::string& display() const { return m_display; }

    // Runs xdotool and returns its output.
    std::string xdotool(std::vector<std::string> arguments) const;

    // Key names as xdotool knows them, pressed one after the other: "ctrl+a", "shift+Down", "Return".
    void key(const std::vector<std::string>& keys) const;

    // Types a text, character by character.
    void type(const std::string& text) const;

    // Moves the pointer to a point of the screen and clicks a button there once, or twice as a double click.
    // Button 1 is the left one. The keys held, such as "shift" or "ctrl", are down during the click.
    void click(int x, int y, int button = 1, const std::vector<std::string>& held = {}) const;
    void double_click(int x, int y) const;

    // Presses the left button at one point, moves in steps to another and releases it there. A drag and drop runs
    // a loop of its own in the program while the pointer moves: start_drag returns at once, and the program handles
    // its events until the child ends.
    void drag(int from_x, int from_y, int to_x, int to_y) const;
    std::unique_ptr<CHILD_PROCESS> start_drag(int from_x, int from_y, int to_x, int to_y) const;

    // Turns the wheel over a point: clicks away from the user (up) when positive, towards the user when negative.
    void wheel(int x, int y, int clicks) const;

private:
    std::vector<std::string> drag_arguments(int from_x, int from_y, int to_x, int to_y) const;

    CHILD_PROCESS m_server;
    std::string m_display;
    SCRATCH_DIRECTORY m_window_manager_cache;  // its log, which would otherwise stay in the test's home
    CHILD_PROCESS m_window_manager;
};

}  // namespace brenvox_testing
