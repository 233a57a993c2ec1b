// Plays the user of Qt's file dialog.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "jiv/vexq/tests/gui_test.h"

namespace brenvox_testing {

inline QLineEdit& name_edit(QWidget& dialog) {
    return *dialog.findChild<QLineEdit*>("fileNameEdit");
}

inline void enter_name(QWidget& dialog, const QString& name) {
    name_edit(dialog).setText(name);
    QTest::keyClick(&name_edit(dialog), Qt::Key_Return);
}

inline void choose_next_type(QWidget& dialog) {
    QTest::keyClick(dialog.findChild<QComboBox*>("fileTypeCombo"), Qt::Key_Down);
}

// Calls `run`, lets `user` work the file dialog that it opens, and cancels that if it is still open afterwards.
template <typename RUN>
auto with_user(RUN run, const std::function<void(QFileDialog&)>& user) {
    MODAL_DRIVER driver([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        user(dialog);
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
    return run();
}

inline QString absolute(const QString& name) {
    return QFileInfo(name).absoluteFilePath();
}

}  // namespace brenvox_testing
