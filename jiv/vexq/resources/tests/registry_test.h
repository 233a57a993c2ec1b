// The fixture of the tests of the drawing resources. The registry is the process's, and a test changes it, so each
// test starts with one made afresh for its own application, from the settings as the test finds them.
#pragma once

#include "jiv/vexq/resources/vexq_gdi_manager.h"
#include "jiv/vexq/tests/gui_test.h"

class REGISTRY_TEST : public brenvox_testing::GUI_TEST {
protected:
    REGISTRY_TEST() {
        vexq_delete_gdi_manager();
        vexq_create_gdi_manager();
    }
};
