#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "trelk/h/msg_d_level.h"
#include "trelk/nuk/msg/message/msg_post.h"

// A debug message, which is posted only while it is enabled. Most code uses a channel of msg_debug.h instead.
class MSG_EXPORT MSG_D : public MSG_POST {
public:
    static constexpr uint16_t NO_COLOR = 0xFFFF;

    // Level 2, no colour, enabled when the INI switch "debug_msg" is on.
    explicit MSG_D(MSG_REPORT* report = nullptr);

    [[nodiscard]] MSG_POST* clone() const override;

    // False, with nothing posted, when the message is not enabled.
    using MSG_POST::post;
    bool post() override;

    // Sets the level and the module's colour, and enables the message if the INI settings admit both.
    virtual bool set_enabled(const char* module, MSG_D_LEVEL level);
    virtual bool is_enabled() const { return m_enabled; }
    virtual void force_enabled() { m_enabled = true; }

    // A console colour from 0 to 15, or NO_COLOR.
    virtual uint16_t get_command_line_color() const { return m_color; }

    // Takes the colour that "<module>_debug_msg_color" names. The variable is read once for each module.
    void lookup_command_line_color(const char* module);

    // Sets the text to the module, ": " and at most 4095 printf-formatted characters.
    void fill_args_simple(const char* module, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

    // The same with a text that is taken as it stands.
    void fill_args_simple(const char* module, const char* text);

    // Whether the module's debug messages are switched on; for null, whether those of any module may be.
    static bool debug_messages_enabled(const char* module);

    // While insertion is off, a module that was not looked up before has no colour and nothing is stored for it.
    static void enable_color_table_insertion();
    static void disable_color_table_insertion();

protected:
    void set_severity_level(int level) override { m_severity_level = level; }

    // Debug messages are stamped only under the INI switch "msg_get_timestamp_for_debug_messages".
    void set_timestamp_on_tree() override;

private:
    static std::atomic<bool> m_insert;

    uint16_t m_color = NO_COLOR;
    bool m_enabled;
};
