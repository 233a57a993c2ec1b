#pragma once

#include <qnamespace.h>

#include <string>

#include "jiv/vexq/vexq_export.h"

class QWidget;
class VEXQ_DOCK_WIDGET;
class VEXQ_MAIN_WINDOW;
namespace tinyxml2 {
class XMLElement;
}

// The dock windows that plug-in libraries provide.
enum VEXQ_DOCK_ENUM : int {
    VEXQ_DALVEK_DOCK,
    VEXQ_PIROLA_DOCK,
    VEXQ_NESTREL_DOCK,
    VEXQ_TREMSEL_DOCK,
    VEXQ_HULVARD_DOCK,
    VEXQ_OMBRIK_DOCK,
    VEXQ_GASTREL_DOCK,
    VEXQ_FENNICK_DOCK,
    VEXQ_BRAVUNE_DOCK,
    VEXQ_LORCEL_DOCK,
    VEXQ_SALLOWEN_DOCK,
    VEXQ_VARDENO_DOCK,
    // Further views of the libraries above.
    VEXQ_TCL_SCRIPTS_DOCK,
    VEXQ_HIERARCHY_DOCK,
    VEXQ_FILES_DOCK,
    VEXQ_DESIGN_UNITS_DOCK,
    VEXQ_IP_COMPONENTS_DOCK,
};

// From where a dock is opened. The values mean something to the plug-ins only.
enum VEXQ_DOCK_FROM_ENUM : int {};

// Creates dock windows by calling the extern "C" factories of plug-in libraries. The caller owns the result. Every
// failure gives null; the user is told of a library that does not load and of a factory that fails. GUI thread only.
class VEXQ_EXPORT VEXQ_DOCK_MGR {
public:
    // Calls <library>[_<view>]_create_dock_widget(main_window). For a null main window a new one is made, which is the
    // caller's too.
    VEXQ_DOCK_WIDGET* create_dock_widget(VEXQ_DOCK_ENUM id, VEXQ_MAIN_WINDOW* main_window) const;

    // Calls <library>_create_dock_widget(main_window, from). The further views cannot be opened this way.
    VEXQ_DOCK_WIDGET* create_dock_widget(VEXQ_DOCK_ENUM id, VEXQ_DOCK_FROM_ENUM from,
                                         VEXQ_MAIN_WINDOW* main_window) const;

    // Calls the description's <access_function>(element, parent, flags) in its <dll_name>. As it names code to run, a
    // description must be trusted like a program.
    VEXQ_DOCK_WIDGET* create_dock_widget(const std::string& xml, QWidget* parent, Qt::WindowFlags flags = {}) const;
    VEXQ_DOCK_WIDGET* create_dock_widget(const tinyxml2::XMLElement* element, QWidget* parent,
                                         Qt::WindowFlags flags = {}) const;
};

// Factories with which to try descriptions out: the first always fails, the second builds an empty dock.
extern "C" {
VEXQ_EXPORT VEXQ_DOCK_WIDGET* jiv_vexq_test_create_dock_widget1(const tinyxml2::XMLElement* element, QWidget* parent,
                                                                Qt::WindowFlags flags);
VEXQ_EXPORT VEXQ_DOCK_WIDGET* jiv_vexq_test_create_dock_widget2(const tinyxml2::XMLElement* element, QWidget* parent,
                                                                Qt::WindowFlags flags);
}
