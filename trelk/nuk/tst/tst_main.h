// Regression-test mode: a run records named values and selected messages in a result file, or hands the values to its
// parent process. Nothing is recorded before the mode has been on once. Thread-safe; only a flush reports an error.
#pragma once

#include <string>

#include "trelk/nuk/tst/tst_export.h"

// Switching on reads the template "./reg.rin", each time. Switching off changes only the answer of the query.
TST_EXPORT void tst_set_regtest_mode(bool on);
TST_EXPORT bool tst_is_regtest_mode();

// From now on values go to standard output, as Tcl commands or as JSON lines. With both, the Tcl form is used.
TST_EXPORT void tst_set_ipc_mode();
TST_EXPORT void tst_set_ipc_json_mode();

// The result file, at first "reg.rout". With `local`, values are kept for it even in an IPC mode.
// A returned name stays valid as long as the process.
TST_EXPORT void tst_set_rout_filename(const char* name, bool local);
TST_EXPORT const char* tst_get_rout_filename();

// Records one more value; an earlier one of the same key stays.
TST_EXPORT void tst_set_value(const std::string& session, const std::string& key, const std::string& value);

// Looks into the template, never at recorded values.
TST_EXPORT bool tst_get_value(const std::string& session, const std::string& key, std::string& value);

// Records a message whose key the template lists under "[Message Section]".
TST_EXPORT void tst_post_message(const std::string& key, const std::string& text);

// Records every value of a result file.
TST_EXPORT void tst_read_rout_file(const char* name);

// Appends the new values to the result file once the queued Tcl commands have run. The main thread runs them itself;
// any other thread waits for it to do so. False when the file could not be written: it is then as it was, and the
// values go with the next flush. True when there was nothing to write, or the values go to a parent.
TST_EXPORT bool tst_flush_rout();

// A message is passed over when it is posted from Tcl (the last flag) while that is not allowed. At first it is.
TST_EXPORT void tst_set_allow_tcl_post_message(bool allow);
TST_EXPORT bool tst_get_allow_tcl_post_message();
TST_EXPORT void tst_set_in_tcl_post_message(bool in_progress);
