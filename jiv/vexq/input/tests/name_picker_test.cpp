#include <dlfcn.h>

#include <QLineEdit>
#include <QToolButton>
#include <QVariant>

#include "jiv/vexq/input/vexq_name_picker_widget.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/prompt_recorder.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/thr/thr_drl.h"

using namespace brenvox_testing;

namespace {

// The test's browser has a name of its own, so that no program of the build tree takes it for the real one. It stands
// in while the object lives; then libraries load as they would without it, for the tests that follow.
struct SUBSTITUTE_NAME_BROWSER {
    SUBSTITUTE_NAME_BROWSER() {
        thr_drl_register_funcs(
            [](const char*) {
                return reinterpret_cast<THR_DRL_HANDLE>(
                    dlopen(staged_file("libvexq_name_browser.so").c_str(), RTLD_NOW));
            },
            [](THR_DRL_HANDLE module) { return dlclose(reinterpret_cast<void*>(module)) == 0 ? 1 : 0; });
    }
    ~SUBSTITUTE_NAME_BROWSER() { thr_drl_register_funcs(nullptr, nullptr); }
    SUBSTITUTE_NAME_BROWSER(const SUBSTITUTE_NAME_BROWSER&) = delete;
    SUBSTITUTE_NAME_BROWSER& operator=(const SUBSTITUTE_NAME_BROWSER&) = delete;
};

class NamePicker : public GUI_TEST {
protected:
    void pick(int count) {
        m_picker.setProperty("pick", count);
        m_picker.get_browse_button_widget()->click();
    }

    VEXQ_NAME_PICKER_WIDGET m_picker{"before"};
};

TEST_F(NamePicker, ShowsOneNameOrASummaryAndKeepsAll) {
    const SUBSTITUTE_NAME_BROWSER browser;
    const PROMPT_RECORDER prompts;
    const struct {
        bool multiple;
        int picked;
        const char *text, *names;
    } steps[] = {
        {false, 0, "before", ""},
        {false, 2, "top|a", "top|a top|b"},
        {true, 3, "<Selection of 3>", "top|a top|b top|c"},
        {true, 0, "<Selection of 3>", "top|a top|b top|c"},
        {true, 1, "top|a", "top|a"},
    };
    for (const auto& step : steps) {
        m_picker.set_allow_multiple_node(step.multiple);
        pick(step.picked);
        EXPECT_FALSE(thr_drl_is_loaded("vexq_name_browser"));
        EXPECT_EQ(m_picker.get_display_text(), step.text);
        EXPECT_EQ(m_picker.get_node_name_list().join(' '), step.names);
    }
    EXPECT_EQ(prompts.m_ids, std::vector<unsigned>{189001});

    m_picker.get_line_edit_widget()->insert("typed");
    EXPECT_EQ(m_picker.get_display_text(), "typed");
    EXPECT_EQ(m_picker.get_generated_display_text(), "top|a");
}

TEST_F(NamePicker, AMissingBrowserIsAnInternalErrorOfThePicker) {
    EXPECT_INTERNAL_ERROR(pick(1), "Cannot load library");
    EXPECT_INTERNAL_ERROR(pick(1), "vexq_name_picker_widget");
}

}  // namespace
