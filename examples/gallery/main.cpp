// A program on the widget library that shows each of its windows and widgets. Arguments name menu entries to open.
#include <QAction>
#include <QPointer>
#include <QTimer>

#include "examples/gallery/gallery_window.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_msg_display.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

namespace {

class GALLERY_APP : public VEXQ_APP {
public:
    using VEXQ_APP::VEXQ_APP;

    VEXQ_MAIN_WINDOW* get_main_window() override { return m_window; }

    int run() {
        VEXQ_MSG_DISPLAY display;
        const MSG_SCOPED_REPORT report(&display);
        GALLERY_WINDOW window;
        m_window = &window;
        window.show();
        for (const QString& title : arguments().mid(1)) {
            if (QAction* entry = window.get_main_menu_action(title)) {
                QTimer::singleShot(0, entry, &QAction::trigger);
            }
        }
        return exec();
    }

private:
    QPointer<VEXQ_MAIN_WINDOW> m_window;
};

}  // namespace

int main(int argc, const char** argv) {
    static char** const arguments = VEXQ_APP::copy_argv_for_qt(argc, argv);
    int count = argc;
    GALLERY_APP app(count, arguments);
    app.init_instance(argc, argv);
    const int result = app.run();
    app.exit_instance();
    return result;
}
