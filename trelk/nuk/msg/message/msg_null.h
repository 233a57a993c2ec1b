// Stand-ins for warnings and infos that are suppressed everywhere. The caller fills and posts one like any other
// message; its texts read as empty and nothing reaches a report. Id, help id and level are kept.
#pragma once

#include <string>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/msg/message/msg_post.h"

template <class KIND>
class MSG_EXPORT MSG_SILENT : public KIND {
public:
    using KIND::post;

    const std::string& get_msg_text() const override {
        static const BRENVOX_NO_DESTRUCTOR<std::string> empty;  // messages may outlive static objects
        return *empty;
    }
    const char* get_msg_text_c_str() const override { return ""; }
    const std::string& get_msg_arg_text() const override { return get_msg_text(); }
    const std::string& get_raw_text() const override { return get_msg_text(); }

    void set_msg_text(const char*) override {}
    void set_msg_arg_text(const char*) override {}
    void set_raw_text(const char*) override {}

    void to_tcl_string(std::string& out) const override { out.clear(); }
    bool post() override { return true; }
    void fast_debug_output(int) const override {}
};

class MSG_EXPORT MSG_W_NULL : public MSG_SILENT<MSG_W> {
public:
    PDB_VIRTUAL_CLASS(MSG_W_NULL, PDB_ODB_SEG_BASE);
};

class MSG_EXPORT MSG_I_NULL : public MSG_SILENT<MSG_I> {
public:
    PDB_VIRTUAL_CLASS(MSG_I_NULL, PDB_ODB_SEG_BASE);
};

// Whether the message is one of the stand-ins above. Copies of a tree and its forms leave them out, and reports do not
// count them.
inline bool msg_is_null(const MSG_POST* msg) {
    return dynamic_cast<const MSG_W_NULL*>(msg) != nullptr || dynamic_cast<const MSG_I_NULL*>(msg) != nullptr;
}
