// Message boxes, busy feedback and the options panel.
#include <QCheckBox>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "examples/gallery/gallery.h"
#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/dock/vexq_dockable_options.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/window/vexq_busy_dlg.h"
#include "jiv/vexq/window/vexq_busy_indicator.h"

namespace {

constexpr int WORK_MS = 5000;

void pretend_to_work(QEventLoop& work) {
    QTimer::singleShot(WORK_MS, &work, &QEventLoop::quit);
    work.exec();
}

void show_busy_box(QWidget* /*parent*/) {
    const VEXQ_BUSY_DLG busy;
    QEventLoop work;
    pretend_to_work(work);
}

void show_busy_indicator(QWidget* parent) {
    VEXQ_BUSY_INDICATOR busy("Reading the design...", parent);
    busy.show_stop_button();
    QEventLoop work;
    QObject::connect(&busy, &VEXQ_BUSY_INDICATOR::stop_button_clicked, &work, &QEventLoop::quit);
    pretend_to_work(work);
}

void ask_to_save(QWidget* /*parent*/) {
    const auto question = vexq_create_confirm_save_msg();
    question->set_show_dont_show_again_checkbox(true);
    question->prompt();
}

// The module that normally supplies the pages is optional, so this panel makes its own.
class SAMPLE_OPTIONS : public VEXQ_OPTIONS_WIDGET {
public:
    explicit SAMPLE_OPTIONS(const QList<VEXQ_PAGE_INFO*>& pages) : VEXQ_OPTIONS_WIDGET(&pages, nullptr) {
        int id = 0;
        for (const QString title : {"Grid", "Labels", "Rulers"}) {
            auto* page = new VEXQ_TREE_PAGE(id);
            auto* controls = new QVBoxLayout(page->get_ui_page_widget());
            controls->addWidget(new QCheckBox("Show " + title.toLower()));
            controls->addStretch();
            add_option_section(add_section_button(title, id++), page, static_cast<QVBoxLayout*>(layout()));
        }
        on_button_clicked(0);
    }
};

const GALLERY_SECTION section("Shell", [](GALLERY_SECTION& shell) {
    shell.add_dialog("Message box", ask_to_save);
    shell.add_dialog("Busy box", show_busy_box);
    shell.add_dialog("Busy indicator", show_busy_indicator);
    shell.add_page("Options panel", [] {
        VEXQ_PAGE_INFO page;
        return new SAMPLE_OPTIONS({&page});
    });
});

}  // namespace
