// A page library for the tests of the tree sheet.
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/tree/vexq_tree_sheet.h"

namespace {

// Its destructor and its title live in this library.
class LOADED_PAGE : public VEXQ_TREE_PAGE {
public:
    explicit LOADED_PAGE(int id) : VEXQ_TREE_PAGE(id) {
        get_ui_page_widget()->setWindowTitle(QStringLiteral("Loaded"));
    }
};

}  // namespace

extern "C" Q_DECL_EXPORT VEXQ_TREE_PAGE* create_page(VEXQ_TREE_SHEET* /*sheet*/, VEXQ_PAGE_INFO* info) {
    return new LOADED_PAGE(info->id);
}

extern "C" Q_DECL_EXPORT VEXQ_TREE_PAGE* create_nothing(VEXQ_TREE_SHEET* /*sheet*/, VEXQ_PAGE_INFO* /*info*/) {
    return nullptr;
}
