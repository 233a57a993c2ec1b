#pragma once

// How the profile bins drive the cookie database.

// The arguments are those of GEN_PROFILE_BINS::initialize.
void gen_cookie_db_read_settings(bool full_diagnostics, bool debug_messages);

// Appends the records to the database file, if the settings ask for one, and forgets those that were written.
void gen_cookie_db_write(const char* executable_name);
