#include "jiv/vexq/dock/vexq_dock_mgr.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>

#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace {

constexpr const char* FACTORY_SUFFIX = "_create_dock_widget";

// "<library>" or "<library>:<view>", in the order of VEXQ_DOCK_ENUM.
constexpr std::array MODULES = {
    "resr_dalvek",
    "prj_pirola",
    "prj_nestrel",
    "prj_tremsel",
    "resr_hulvard",
    "ace_ombrik",
    "prj_gastrel",
    "prj_fennick",
    "saui_bravune",
    "resr_lorcel",
    "throv_sallowen",
    "sys_vardeno",
    "prj_tremsel:tcl_scripts",
    "prj_pirola:hierarchy",
    "prj_pirola:files",
    "prj_pirola:design_units",
    "prj_pirola:ip_components",
};
static_assert(MODULES.size() == VEXQ_IP_COMPONENTS_DOCK + 1);

std::string module_entry(VEXQ_DOCK_ENUM id) {
    return static_cast<size_t>(id) < MODULES.size() ? MODULES[id] : "";
}

std::string child_text(const tinyxml2::XMLElement& element, const char* name) {
    const tinyxml2::XMLElement* child = element.FirstChildElement(name);
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : "";
}

// The library stays loaded, as the dock's code lives in it, unless its factory fails.
template <class... ARGUMENTS>
VEXQ_DOCK_WIDGET* call_factory(const std::string& library_name, const std::string& factory_name,
                               ARGUMENTS... arguments) {
    if (library_name.empty()) {
        return nullptr;
    }
    const THR_DRL_HANDLE library = thr_drl_load(library_name.c_str());
    if (library == 0) {
        vexq_create_failed_to_load_library_msg(thr_drl_get_error_data(), thr_drl_get_system_error())->prompt();
        return nullptr;
    }
    void* factory = thr_drl_find_function(library, factory_name.c_str());
    if (factory == nullptr) {
        return nullptr;
    }
    VEXQ_DOCK_WIDGET* dock = reinterpret_cast<VEXQ_DOCK_WIDGET* (*)(ARGUMENTS...)>(factory)(arguments...);
    if (dock == nullptr) {
        vexq_create_failed_to_load_library_msg(library_name, factory_name + " created no window")->prompt();
        thr_drl_unload(library);
    }
    return dock;
}

}  // namespace

VEXQ_DOCK_WIDGET* VEXQ_DOCK_MGR::create_dock_widget(VEXQ_DOCK_ENUM id, VEXQ_MAIN_WINDOW* main_window) const {
    VEXQ_MAIN_WINDOW* window = main_window != nullptr ? main_window : new VEXQ_MAIN_WINDOW;
    std::string entry = module_entry(id);
    const std::string library = entry.substr(0, entry.find(':'));
    std::ranges::replace(entry, ':', '_');
    VEXQ_DOCK_WIDGET* dock = call_factory(library, entry + FACTORY_SUFFIX, window);
    if (dock == nullptr && window != main_window) {
        delete window;
    }
    return dock;
}

VEXQ_DOCK_WIDGET* VEXQ_DOCK_MGR::create_dock_widget(VEXQ_DOCK_ENUM id, VEXQ_DOCK_FROM_ENUM from,
                                                    VEXQ_MAIN_WINDOW* main_window) const {
    const std::string entry = module_entry(id);
    return call_factory(entry, entry + FACTORY_SUFFIX, main_window, from);
}

VEXQ_DOCK_WIDGET* VEXQ_DOCK_MGR::create_dock_widget(const std::string& xml, QWidget* parent,
                                                    Qt::WindowFlags flags) const {
    tinyxml2::XMLDocument document;
    document.Parse(xml.c_str());
    return create_dock_widget(document.RootElement(), parent, flags);
}

VEXQ_DOCK_WIDGET* VEXQ_DOCK_MGR::create_dock_widget(const tinyxml2::XMLElement* element, QWidget* parent,
                                                    Qt::WindowFlags flags) const {
    if (element == nullptr) {
        return nullptr;
    }
    return call_factory(child_text(*element, "dll_name"), child_text(*element, "access_function"), element, parent,
                        flags);
}

VEXQ_DOCK_WIDGET* jiv_vexq_test_create_dock_widget1(const tinyxml2::XMLElement* /*element*/, QWidget* /*parent*/,
                                                    Qt::WindowFlags /*flags*/) {
    return nullptr;
}

VEXQ_DOCK_WIDGET* jiv_vexq_test_create_dock_widget2(const tinyxml2::XMLElement* element, QWidget* parent,
                                                    Qt::WindowFlags flags) {
    return new VEXQ_DOCK_WIDGET(element, parent, flags);
}
