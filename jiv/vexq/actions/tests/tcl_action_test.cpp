#include <gmock/gmock.h>
#include <tcl.h>

#include <QMessageBox>
#include <QPointer>

#include "jiv/vexq/actions/vexq_tcl_action.h"
#include "jiv/vexq/app/vexq_msg_display.h"
#include "jiv/vexq/tests/gui_test.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Scripts reach the test through the Tcl command "call_back".
class TCL_ACTION : public APP_TEST {
protected:
    TCL_ACTION() {
        const auto call = [](ClientData test, Tcl_Interp*, int, Tcl_Obj* const*) {
            static_cast<TCL_ACTION*>(test)->m_callback();
            return TCL_OK;
        };
        Tcl_CreateObjCommand(ytcl_get_interpreter(), "call_back", call, this, nullptr);
    }

    static std::string evaluate(const char* script) {
        EXPECT_EQ(Tcl_Eval(ytcl_get_interpreter(), script), TCL_OK);
        return Tcl_GetStringResult(ytcl_get_interpreter());
    }

    VEXQ_MSG_DISPLAY m_display;
    MSG_SCOPED_REPORT m_report{&m_display};
    QObject m_owner;
    QPointer<VEXQ_TCL_ACTION> m_action = new VEXQ_TCL_ACTION("Run", &m_owner);
    std::function<void()> m_callback;
    std::vector<std::string> m_boxes;
    MODAL_DRIVER m_driver{[this](QWidget& box) {
        m_boxes.push_back(dynamic_cast<QMessageBox&>(box).text().toStdString());
        box.close();
    }};
};

TEST_F(TCL_ACTION, RunsItsLatestScriptOnEveryTriggerAndShowsNothing) {
    m_action->trigger();
    m_action->set_tcl_function("lappend runs first");
    m_action->set_tcl_function("lappend runs second");
    m_action->trigger();
    m_action->trigger();
    EXPECT_EQ(evaluate("set runs"), "second second");
    EXPECT_THAT(m_boxes, IsEmpty());
}

TEST_F(TCL_ACTION, ShowsTheErrorAlsoWhenTriggeredInsideAProcedure) {
    m_action->set_tcl_function("error broken");
    m_action->trigger();
    m_callback = [this] { m_action->trigger(); };
    evaluate("proc outer {} { call_back }; outer");

    const auto report = StartsWith("Invalid internal command: \nbroken\n    while executing\n\"error broken\"");
    EXPECT_THAT(m_boxes, ElementsAre(report, report));
}

TEST_F(TCL_ACTION, SurvivesAScriptThatReplacesItselfOrDeletesTheAction) {
    m_action->set_tcl_function("call_back; set reached {the end of the first script}");
    m_callback = [this] {
        m_action->set_tcl_function("call_back; error {the action is gone by now, and so is this text}");
    };
    m_action->trigger();
    EXPECT_EQ(evaluate("set reached"), "the end of the first script");

    m_callback = [this] { delete m_action; };
    m_action->trigger();
    EXPECT_THAT(m_boxes, ElementsAre(testing::HasSubstr("the action is gone")));
}

}  // namespace
