// The dialogs, and the input widgets that open some of them.
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QThread>
#include <QToolButton>
#include <algorithm>

#include "examples/gallery/gallery.h"
#include "jiv/vexq/crash/vexq_crash_reporter_dlg.h"
#include "jiv/vexq/crash/vexq_ie_dlg.h"
#include "jiv/vexq/dialog/vexq_multipage_setup_dlg.h"
#include "jiv/vexq/dialog/vexq_progress_bar_dlg.h"
#include "jiv/vexq/dialog/vexq_wizard.h"
#include "jiv/vexq/file_dialog/vexq_export_dlg.h"
#include "jiv/vexq/file_dialog/vexq_file_dlg.h"
#include "jiv/vexq/input/vexq_color_picker_popup.h"
#include "jiv/vexq/input/vexq_color_selector_button.h"
#include "jiv/vexq/input/vexq_color_slider.h"
#include "jiv/vexq/input/vexq_double_line_edit.h"
#include "jiv/vexq/input/vexq_hex_edit.h"
#include "jiv/vexq/input/vexq_line_edit_browse_button.h"
#include "jiv/vexq/input/vexq_name_picker_widget.h"

namespace {

constexpr char SAMPLE_ERROR[] = "Internal Error: Sub-system: DEMO, File: dialogs.cpp, Line: 1\nNothing is wrong.";

// Does nothing for five seconds.
class IDLE_TASK : public UIB_TASK {
public:
    void start() override { m_clock.start(); }
    void wait(int milliseconds) override { QThread::msleep(milliseconds); }
    bool is_done() override { return get_progress() == 100; }
    uint8_t get_progress() override { return std::min<qint64>(m_clock.elapsed() / 50, 100); }
    std::string get_status_text() override { return "Letting time pass..."; }
    void finish() override {}
    void cancel() override {}

private:
    QElapsedTimer m_clock;
};

void show_progress(QWidget* parent) {
    IDLE_TASK task;
    VEXQ_PROGRESS_BAR_DIALOG(parent).exec(&task);
}

void show_wizard(QWidget* parent) {
    VEXQ_WIZARD wizard(parent);
    wizard.setWindowTitle("New Project");
    for (const char* title : {"Introduction", "Summary"}) {
        auto* page = new QWizardPage;
        page->setTitle(title);
        (new QVBoxLayout(page))->addWidget(new QLabel("F1 opens the help on every page."));
        wizard.addPage(page);
    }
    wizard.exec();
}

void show_file_dialog(QWidget* parent) {
    VEXQ_FILE_DLG dialog(parent);
    dialog.setNameFilters({"Text files (*.txt)", "All files (*)"});
    dialog.create_checkbox("Open read-only");
    dialog.create_combobox("Encoding:");
    dialog.combobox_add_item("UTF-8");
    dialog.exec();
}

void show_native_file_dialog(QWidget* parent) {
    VEXQ_NATIVE_FILE_DLG dialog(parent);
    dialog.set_special_mode(VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE_OPEN);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({"All files (*.*)", "Text files (*.txt *.log)"});
    dialog.exec();
}

void show_export_dialog(QWidget* parent) {
    VEXQ_EXPORT_DLG dialog(parent);
    dialog.add_file_type(FIO_FILE_HTML);
    dialog.add_file_type(FIO_FILE_TEXT);
    QString name = "report";
    FIO_FILE_TYPE type{};
    dialog.exec(&name, &type);
}

// A button whose pop-up sets the colour of another.
QWidget* create_palette_button(VEXQ_COLOR_SELECTOR_BUTTON* target) {
    auto* button = new QPushButton("Palette");
    auto* popup = new VEXQ_COLOR_PICKER_POPUP(VEXQ_COLOR_PICKER_POPUP::SQUARE, button);
    popup->set_standard_colors(36);
    QObject::connect(button, &QPushButton::clicked, popup, [=] {
        popup->move(button->mapToGlobal(button->rect().bottomLeft()));
        popup->show();
    });
    QObject::connect(popup, &VEXQ_COLOR_PICKER_POPUP::selected, target, &VEXQ_COLOR_SELECTOR_BUTTON::set_color);
    QObject::connect(popup, &VEXQ_COLOR_PICKER_POPUP::selected, popup, &QWidget::hide);
    QObject::connect(popup, &VEXQ_COLOR_PICKER_POPUP::cancelled, popup, &QWidget::hide);
    return button;
}

QWidget* create_input_page() {
    auto* directory = new VEXQ_LINE_EDIT_BROWSE_BUTTON(nullptr, {}, true);
    directory->set_file_mode(QFileDialog::Directory);

    auto* color = new VEXQ_COLOR_SELECTOR_BUTTON;

    auto* level = new VEXQ_COLOR_SLIDER(nullptr, Qt::gray);
    level->setRange(0, 100);
    level->setValue(80);

    auto* percentage = new VEXQ_DOUBLE_LINE_EDIT;
    percentage->setValidator(new VEXQ_DOUBLE_VALIDATOR(0, 100, 2, percentage));

    auto* address = new VEXQ_HEX_EDIT;
    address->set_value(0xC0FFEE);

    auto* node = new VEXQ_NAME_PICKER_WIDGET("top|clock");
    node->get_browse_button_widget()->setEnabled(false);  // the name browser is not part of the framework

    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow("File:", new VEXQ_LINE_EDIT_BROWSE_BUTTON(nullptr, {}, true));
    form->addRow("Directory:", directory);
    form->addRow("Colour:", color);
    form->addRow("", create_palette_button(color));
    form->addRow("Level:", level);
    form->addRow("Percentage:", percentage);
    form->addRow("Address:", address);
    form->addRow("Node:", node);
    return page;
}

const GALLERY_SECTION section("Dialogs and input", [](GALLERY_SECTION& dialogs) {
    dialogs.add_page("Input widgets", create_input_page);
    dialogs.add_dialog("Progress", show_progress);
    dialogs.add_dialog("Wizard", show_wizard);
    dialogs.add_dialog("Multipage setup", [](QWidget* parent) { VEXQ_MULTIPAGE_SETUP_DLG(2, 3, parent).exec(); });
    dialogs.add_dialog("File dialog", show_file_dialog);
    dialogs.add_dialog("Native file dialog", show_native_file_dialog);
    dialogs.add_dialog("Export", show_export_dialog);
    dialogs.add_dialog("Crash reporter", [](QWidget*) { VEXQ_CRASH_REPORTER_DLG(SAMPLE_ERROR).exec(); });
    dialogs.add_dialog("Internal error", [](QWidget*) { VEXQ_IE_DLG(true, SAMPLE_ERROR).exec(); });
});

}  // namespace
