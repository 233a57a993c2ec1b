// What becomes of qDebug(), qWarning() and the like. Qt calls the handlers on the thread that writes the message.
#pragma once

// For the time before the application object: drops all but fatal messages, unless the environment asks for them.
void vexq_install_qt_message_filter();

// For the rest of the process: echoes messages as the INI switches "qt_msg", "qt_msg_with_source" and "qt_msg_wnd"
// say, and turns a fatal one into an internal error.
void vexq_install_qt_message_handler();
