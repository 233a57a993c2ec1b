#include "jiv/vexq/dialog/vexq_multipage_setup_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int MOST_PAGES = 20;

QSpinBox* create_page_count_box(int pages, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(1, MOST_PAGES);
    box->setValue(pages);
    return box;
}

}  // namespace

VEXQ_MULTIPAGE_SETUP_DLG::VEXQ_MULTIPAGE_SETUP_DLG(int pages_wide, int pages_tall, QWidget* parent,
                                                   Qt::WindowFlags flags)
    : VEXQ_DIALOG(parent, flags),
      m_pages_wide(create_page_count_box(pages_wide, this)),
      m_pages_tall(create_page_count_box(pages_tall, this)) {
    setWindowTitle("Multipage Setup");

    auto* description = new QLabel("Specify the number of pages you want to fit this diagram for printing.");
    description->setWordWrap(true);

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Fit to:"), 0, 0);
    grid->addWidget(m_pages_wide, 0, 1);
    grid->addWidget(new QLabel("pages wide by"), 0, 2);
    grid->addWidget(m_pages_tall, 0, 3);
    grid->addWidget(new QLabel("pages tall"), 0, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int VEXQ_MULTIPAGE_SETUP_DLG::exec() {
    return QDialog::exec();
}

int VEXQ_MULTIPAGE_SETUP_DLG::get_page_wide() const {
    return m_pages_wide->value();
}

int VEXQ_MULTIPAGE_SETUP_DLG::get_page_tall() const {
    return m_pages_tall->value();
}
