// The record of a regression test; docs/nuk_tst.md has its file formats.
#pragma once

#include <list>
#include <string>

#include "trelk/nuk/tst/tst_export.h"

struct TST_ENTRY {
    std::string key;
    std::string value;
    bool modified = false;  // not yet in the result file
};

struct TST_SESSION {
    std::string name;
    std::list<TST_ENTRY> entries;
};

// The sessions that the template declares, and the values set during the run. Files that cannot be opened are passed
// over silently. A copy has sessions of its own. Not thread-safe.
class TST_EXPORT TST_TEMPLATE {
public:
    // Appends the sessions of "./reg.rin".
    void read_template_file();

    // Sets every value of a result file, but for a torn block at its end.
    void read_rout_file(const char* name);

    // Appends the new values to the file of tst_get_rout_filename, in place, as one block in one synced write.
    // Processes that flush into one file at once take turns, by whatever name each reaches it (a link, a hard link,
    // another spelling). A block torn by a killed flush is cut away by the next one, and readers ignore it. The file
    // needs no right to its directory, keeps its owner and mode, and a pipe or standard output is only written to.
    // False when the file could not be written: it is then as it was, and the values stay new.
    bool flush_tst_file();

    // Looks only into the first template session of that name. Empties `value` when the key is not there.
    bool get_tst_value(const std::string& session, const std::string& key, std::string& value) const;

    // Adds a value; it never replaces one.
    void set_tst_value(const std::string& session, const std::string& key, const std::string& value);

    // Sets the text as a value of "Message Section" if the template has the key there.
    void post_message(const std::string& key, const std::string& text);

private:
    bool is_variable_modified() const;

    std::list<TST_SESSION> m_template_sessions;
    std::list<TST_SESSION> m_result_sessions;
};
