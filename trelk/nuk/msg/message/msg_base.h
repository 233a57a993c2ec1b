#pragma once

#include <concepts>
#include <cstdarg>
#include <string>

#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/pdb/pdb_object.h"

class MSG_REPORT;

// The texts, id and severity level that messages and prompts have in common.
// One thread uses an object at a time. The setters of texts take null as the empty text.
class MSG_EXPORT MSG_BASE : public PDB_VIRTUAL_OBJECT {
public:
    // The report is not owned. Null stands for whichever report is the default when the message is posted.
    explicit MSG_BASE(MSG_REPORT* report = nullptr) : m_report(report) {}
    MSG_BASE(const MSG_BASE&) = default;
    MSG_BASE& operator=(const MSG_BASE&) = default;
    ~MSG_BASE() override;

    PDB_VIRTUAL_CLASS(MSG_BASE, PDB_ODB_SEG_BASE);

    // Sets the texts from a format, which ends in "/" and the help id if there is one:
    //
    //     fill_args("Cannot open %1!s! (%2!d! bytes)/EMSG_OPEN", "a.txt", 12)
    //         text           Cannot open a.txt (12 bytes)
    //         raw text       Cannot open %1!s! (%2!d! bytes)
    //         argument text  "a.txt 12 "
    //         help id        EMSG_OPEN
    //
    // Strings are passed as C strings, and nothing checks the arguments; the creators of msg_creator.h do.
    void fill_args(const char* format, ...);
    void fill_args(const char* format, va_list args);

    // Keeps a lone literal 0 from being taken for a null argument list. The null pointer after the number only makes
    // the call choose the variadic form instead of this one again; the format reads no argument beyond its own.
    void fill_args(const char* format, std::integral auto number) { fill_args(format, number, nullptr); }

    // The message's own report, or else the default report.
    virtual MSG_REPORT* get_active_report() const;
    virtual void set_report(MSG_REPORT* report) { m_report = report; }

    virtual const std::string& get_msg_text() const { return m_full_text; }
    virtual void set_msg_text(const char* text);
    virtual const char* get_msg_text_c_str() const { return m_full_text.c_str(); }

    virtual bool has_id() const { return m_id != 0; }
    virtual unsigned int get_id() const { return m_id; }
    virtual void set_id(unsigned int id) { m_id = id; }

    virtual const std::string& get_help_id() const { return m_help_id; }
    virtual void set_help_id(const char* help_id);

    // The values of the "%n!x!" placeholders in number order, each followed by a blank.
    virtual const std::string& get_msg_arg_text() const { return m_args; }
    virtual void set_msg_arg_text(const char* text);

    // Level 1 makes an Info an Extra Info and a Warning a Critical Warning. A debug message keeps its level here.
    virtual int get_severity_level() const { return m_severity_level; }
    virtual void set_severity_level(int level) { m_severity_level = level; }

    // The format without its help id.
    virtual const std::string& get_raw_text() const { return m_raw_text; }
    virtual void set_raw_text(const char* text);

protected:
    std::string m_full_text;
    std::string m_raw_text;
    std::string m_args;
    int m_severity_level = 0;
    unsigned int m_id = 0;
    std::string m_help_id;

private:
    MSG_REPORT* m_report;
};
