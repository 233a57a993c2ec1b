// Descriptions of settings pages that are made by functions of separately loaded libraries.
#pragma once

#include <QList>
#include <string>

#include "jiv/vexq/icons/vexq_icon_auto.h"

// One page and its sub-pages. The caller owns every description.
struct VEXQ_PAGE_INFO {
    void* user_data = nullptr;  // for the factory; the framework never reads it
    int id = -1;                // the key into the page map
    VEXQ_ICON_ENUM icon = VEXQ_ICON_NONE;
    QList<VEXQ_PAGE_INFO*> children;
};

// Where the factory of a page is found.
struct VEXQ_PAGE_DYN {
    std::string library;  // a base name for thr_drl_load; an options panel reads it as the section's title
    std::string function;
};
