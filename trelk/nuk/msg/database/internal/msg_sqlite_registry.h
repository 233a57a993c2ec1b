// The live database displays. Some are never destroyed, and a program may exit without msg_exe_fini, so the exit
// itself has to stop their threads and write their queues. Thread-safe.
#pragma once

#include <string>

class MSG_SQLITE_DISPLAY;

void msg_sqlite_register_display(MSG_SQLITE_DISPLAY* display);
void msg_sqlite_unregister_display(MSG_SQLITE_DISPLAY* display);

// Calls stop_and_flush on each. The first registration makes this an exit handler.
void msg_sqlite_flush_all_displays();

// The same, and then closes each one's file for good: for the very end of the process.
void msg_sqlite_finish_all_displays();

// Records the name that the display was given and the file that it writes, until it forgets them.
void msg_sqlite_note_files(const MSG_SQLITE_DISPLAY* display, const std::string& given, const std::string& written);
void msg_sqlite_forget_files(const MSG_SQLITE_DISPLAY* display);

// The file that a display of this process writes for a database of that name: its own file where it had to write
// one, else the name itself. Of several, the one named last counts. Takes no lock of a display.
std::string msg_sqlite_file_written_for(const std::string& database);
