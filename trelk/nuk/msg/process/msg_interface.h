#pragma once

#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/msg_export.h"

// Creates messages for a library that cannot link this one; it finds the object through the memory manager's pointer
// msg_interface. Any thread may call it.
//
// The texts are those of MSG_BASE::fill_args, and string arguments are C strings. A created message has no report and
// no id, and belongs to the caller. The number after the text has no effect.
class MSG_EXPORT MSG_INTERFACE {
public:
    // Posts a debug line of the module "MSG", as msg_local_vdebug does.
    virtual bool vdebug(const char* format, ...) __attribute__((format(printf, 2, 3)));

    virtual MSG_I* create_msg_i(const char* text, unsigned long unused, ...);
    virtual MSG_W* create_msg_w(const char* text, unsigned long unused, ...);
    virtual MSG_E* create_msg_e(const char* text, unsigned long unused, ...);
    // Enabled if the module's debug messages of level 0 are.
    virtual MSG_D* create_msg_d(const char* module, const char* text, ...);

    virtual MSG_ARI* create_msg_ari(const char* text, unsigned long unused, ...);
    virtual MSG_CO* create_msg_co(const char* text, unsigned long unused, ...);
    virtual MSG_NYC* create_msg_nyc(const char* text, unsigned long unused, ...);
    virtual MSG_O* create_msg_o(const char* text, unsigned long unused, ...);
    virtual MSG_OC* create_msg_oc(const char* text, unsigned long unused, ...);
    virtual MSG_RC* create_msg_rc(const char* text, unsigned long unused, ...);
    virtual MSG_YN* create_msg_yn(const char* text, unsigned long unused, ...);
    virtual MSG_YNC* create_msg_ync(const char* text, unsigned long unused, ...);

    virtual void set_help_id(MSG_BASE* message, const char* help_id);
    virtual void set_severity_level(MSG_BASE* message, int level);
};

extern MSG_EXPORT MSG_INTERFACE msg_interface_export;
