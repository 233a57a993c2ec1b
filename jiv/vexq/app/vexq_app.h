#pragma once

#include <QApplication>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class GEN_UNDO_REDO_MGR;
class VEXQ_LOGGER;
class VEXQ_MAIN_WINDOW;

// The application object, which brings the framework's services up around Qt and takes them down again.
//
//     int main(int argc, const char** argv) {
//         char** arguments = VEXQ_APP::copy_argv_for_qt(argc, argv);
//         int count = argc;
//         VEXQ_APP app(count, arguments);
//         app.init_instance(argc, argv);
//         const int result = app.exec();
//         app.exit_instance();
//         return result;
//     }
//
// From the constructor on, Qt's messages are silent unless the INI switch "qt_msg" is on, and a fatal one is an
// internal error. vexq_get_app() finds the object. GUI thread only.
class VEXQ_EXPORT VEXQ_APP : public QApplication {
    Q_OBJECT

public:
    // Prepares the process (message filter, allocator, style) and returns a null-terminated copy of the arguments, or
    // null when there are none. The array and each text are the caller's, from new[], and must outlive the application.
    static char** copy_argv_for_qt(int argc, const char* const* argv);

    VEXQ_APP(int& argc, char** argv);
    ~VEXQ_APP() override;

    // Call each once, before and after the event loop. The first always returns true.
    virtual bool init_instance(int argc, const char** argv);
    virtual void exit_instance();

    // Null here. A derived application returns its window, which becomes the parent of busy feedback and the like.
    virtual VEXQ_MAIN_WINDOW* get_main_window();
    VEXQ_MAIN_WINDOW* get_main_frame() { return get_main_window(); }

    VEXQ_LOGGER* get_logger() const { return m_logger.get(); }
    GEN_UNDO_REDO_MGR* get_undo_redo_mgr() const { return m_undo_redo_mgr.get(); }

protected Q_SLOTS:
    // Evaluates the Tcl commands that other threads have posted.
    void flush_tcl_queue();

private:
    std::unique_ptr<GEN_UNDO_REDO_MGR> m_undo_redo_mgr;
    std::unique_ptr<VEXQ_LOGGER> m_logger;
    bool m_was_ui_process = false;
    bool m_was_qt = false;
};

// Registers the embedded faces of the house typeface with Qt. VEXQ_APP does this by itself.
VEXQ_EXPORT void vexq_load_fonts_from_resources();
