#include "jiv/vexq/tree/vexq_tree_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "jiv/vexq/internal/vexq_named.h"

namespace {

constexpr QSize INITIAL_SIZE(248, 70);
constexpr int TITLE_HEIGHT = 20;
constexpr int TITLE_INDENT = 5;
constexpr QRgb TITLE_BLUE = qRgb(0, 85, 255);

// White on blue; a disabled bar is all blue.
QPalette title_palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, TITLE_BLUE);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Base}) {
        palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Disabled, role, TITLE_BLUE);
    }
    return palette;
}

QLabel* create_title(QWidget* page) {
    auto* title = vexq_named("m_title", new QLabel(VEXQ_TREE_PAGE::tr("Page Label"), page));
    title->setFixedHeight(TITLE_HEIGHT);
    title->setPalette(title_palette());
    QFont bold;
    bold.setBold(true);
    title->setFont(bold);
    title->setLayoutDirection(Qt::LeftToRight);
    title->setAutoFillBackground(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setIndent(TITLE_INDENT);
    return title;
}

}  // namespace

VEXQ_TREE_PAGE::VEXQ_TREE_PAGE(int id, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_id(id),
      m_title(create_title(this)),
      m_widget(vexq_named("m_widget", new QWidget(this))) {
    setObjectName("VEXQ_TREE_PAGE");
    setWindowTitle(tr("Page"));
    resize(INITIAL_SIZE);
    setMinimumSize(0, TITLE_HEIGHT);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);

    auto* layout = vexq_named("verticalLayout", new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->setContentsMargins({});
    layout->addWidget(m_title);
    layout->addWidget(m_widget);
}

VEXQ_TREE_PAGE::~VEXQ_TREE_PAGE() = default;

int VEXQ_TREE_PAGE::get_id() const {
    return m_id;
}

void VEXQ_TREE_PAGE::set_id(int id) {
    m_id = id;
}

QStandardItem* VEXQ_TREE_PAGE::get_item() const {
    return m_item;
}

void VEXQ_TREE_PAGE::set_item(QStandardItem* item) {
    m_item = item;
}

QString VEXQ_TREE_PAGE::get_ui_page_title() const {
    return m_title->text();
}

void VEXQ_TREE_PAGE::set_ui_page_title(const QString& title) {
    m_title->setText(title);
}

void VEXQ_TREE_PAGE::set_ui_page_title_visibility(bool visible) {
    m_title->setVisible(visible);
}

QWidget* VEXQ_TREE_PAGE::get_ui_page_widget() const {
    return m_widget;
}

bool VEXQ_TREE_PAGE::is_changed() const {
    return m_changed;
}

void VEXQ_TREE_PAGE::changed() {
    m_changed = true;
    Q_EMIT page_changed();
}

void VEXQ_TREE_PAGE::apply() {
    m_changed = false;
}

void VEXQ_TREE_PAGE::config_changed() {}

bool VEXQ_TREE_PAGE::accept() {
    return true;
}

void VEXQ_TREE_PAGE::reject() {}

bool VEXQ_TREE_PAGE::pre_away_from_current_page() {
    return true;
}
