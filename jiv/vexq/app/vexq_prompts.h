// Questions to the user. They go through the message system, so they appear as message boxes where the default report
// has a VEXQ_MSG_DISPLAY, and may be asked from any thread.
//
//     if (vexq_create_file_exists_msg()->prompt(nullptr) == MSG_PROMPT::MSG_VALUE_OK) { ... }
#pragma once

#include <memory>
#include <string>

#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/msg/message/msg_prompt.h"

class QString;

// Returns the answer, a MSG_PROMPT::MSG_VALUE. An unknown type counts as MSG_PROMPT_OK.
VEXQ_EXPORT int vexq_message_box(const QString& text, MSG_PROMPT_TYPE type = MSG_PROMPT_OK);

// The library's own prompts, filled in but not yet asked.
[[nodiscard]] VEXQ_EXPORT std::unique_ptr<MSG_CO> vexq_create_file_exists_msg();
[[nodiscard]] VEXQ_EXPORT std::unique_ptr<MSG_O> vexq_create_read_only_msg(const std::string& file);
[[nodiscard]] VEXQ_EXPORT std::unique_ptr<MSG_YNC> vexq_create_confirm_save_msg();
[[nodiscard]] VEXQ_EXPORT std::unique_ptr<MSG_O> vexq_create_failed_to_load_library_msg(const std::string& library,
                                                                                        const std::string& reason);
[[nodiscard]] VEXQ_EXPORT std::unique_ptr<MSG_O> vexq_create_one_name_selected_msg();
