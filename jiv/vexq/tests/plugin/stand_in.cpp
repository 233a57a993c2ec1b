// See stand_in_modules.h.
#include <QCoreApplication>
#include <QVariant>

#include "jiv/vexq/dock/vexq_dock_mgr.h"
#include "jiv/vexq/dock/vexq_dockable_options.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/window/vexq_main_window.h"

namespace {

void record(const QString& call) {
    qApp->setProperty("module_calls", qApp->property("module_calls").toStringList() << call);
}

class RECORDING_PAGE : public VEXQ_TREE_PAGE {
public:
    using VEXQ_TREE_PAGE::VEXQ_TREE_PAGE;

    bool accept() override {
        record("accept " + get_ui_page_title());
        return true;
    }
};

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

void brovel_dyn_show_context_impl(const std::string& topic) {
    record("help " + QString::fromStdString(topic));
}

void tamwick_dyn_locate_to_web_page_based_on_enum(int page) {
    record(QString("page %1").arg(page));
}

VEXQ_DOCK_WIDGET* prj_pirola_hierarchy_create_dock_widget(VEXQ_MAIN_WINDOW* window) {
    return new VEXQ_DOCK_WIDGET("Hierarchy", window);
}

VEXQ_DOCK_WIDGET* prj_pirola_files_create_dock_widget(VEXQ_MAIN_WINDOW* /*window*/) {
    return nullptr;
}

VEXQ_DOCK_WIDGET* resr_dalvek_create_dock_widget(VEXQ_MAIN_WINDOW* window, VEXQ_DOCK_FROM_ENUM from) {
    return new VEXQ_DOCK_WIDGET(QString("From %1").arg(from), window);
}

VEXQ_TREE_PAGE* create_page(VEXQ_OPTIONS_WIDGET* panel, VEXQ_PAGE_INFO* info) {
    return new RECORDING_PAGE(info->id, panel);
}

VEXQ_TREE_PAGE* create_no_page(VEXQ_OPTIONS_WIDGET* /*panel*/, VEXQ_PAGE_INFO* /*info*/) {
    return nullptr;
}
}
#pragma GCC visibility pop
