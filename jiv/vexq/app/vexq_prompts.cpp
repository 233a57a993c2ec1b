#include "jiv/vexq/app/vexq_prompts.h"

#include <QString>

namespace {

template <class PROMPT, class... TEXTS>
std::unique_ptr<PROMPT> create_prompt(unsigned id, const char* format, const TEXTS&... arguments) {
    auto prompt = std::make_unique<PROMPT>();
    prompt->fill_args(format, arguments.c_str()...);
    prompt->set_id(id);
    return prompt;
}

}  // namespace

int vexq_message_box(const QString& text, MSG_PROMPT_TYPE type) {
    // The classes of prompts differ in their type alone.
    MSG_O prompt;
    if (MSG_PROMPT::get_first_button(type) != MSG_PROMPT::MSG_VALUE_NONE) {
        prompt.set_type(type);
    }
    prompt.set_msg_text(qPrintable(text));
    return prompt.prompt();
}

std::unique_ptr<MSG_CO> vexq_create_file_exists_msg() {
    return create_prompt<MSG_CO>(
        189003, "File already exists. Do you want to overwrite the existing file?/COVEXQ_VEXQ_FILE_EXISTS");
}

std::unique_ptr<MSG_O> vexq_create_read_only_msg(const std::string& file) {
    return create_prompt<MSG_O>(189002, "Access to file %1!s! was denied./OVEXQ_VEXQ_READ_ONLY", file);
}

std::unique_ptr<MSG_YNC> vexq_create_confirm_save_msg() {
    return create_prompt<MSG_YNC>(20978, "Do you want to save your changes?/YNCVEXQ_CONFIRM_SAVE");
}

std::unique_ptr<MSG_O> vexq_create_failed_to_load_library_msg(const std::string& library, const std::string& reason) {
    return create_prompt<MSG_O>(
        189000, "Can't open dockable window -- can't load library \"%1!s!\". %2!s!./OVEXQ_FAILED_TO_LOAD_LIBRARY",
        library, reason);
}

std::unique_ptr<MSG_O> vexq_create_one_name_selected_msg() {
    return create_prompt<MSG_O>(
        189001, "Only one node name is selected in the Name Browser/OVEXQ_ONE_NAME_SELECTED_FROM_NAME_BROWSER");
}
