#include "jiv/vexq/tree/vexq_line_edit_filter.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_named.h"

namespace {

constexpr const char* EXAMPLES_NAME = "VEXQ_LINE_EDIT_EXAMPLE";
constexpr QSize EXAMPLES_SIZE(482, 233);

struct EXAMPLE {
    const char* keyword;
    const char* meaning;
};

constexpr EXAMPLE EXAMPLES[] = {
    {"abc ", "matches with the string &quot;abc&quot; or &quot;ABC&quot;"},
    {"abc* ", "matches &quot;abc&quot; and any characters following it."},
    {"abc def ", "matches strings that contain both &quot;abc&quot; and &quot;def&quot;"},
    {"&quot; abc &quot; ", "matches strings that contain a space on either side of abc"},
};

QString translated(const char* text) {
    return QCoreApplication::translate(EXAMPLES_NAME, text);
}

QString examples_html() {
    QStringList paragraphs;
    for (const EXAMPLE& example : EXAMPLES) {
        paragraphs += QStringLiteral("<p style='margin:0'><span style='font-weight:600; color:#0000ff'>%1</span>%2</p>")
                          .arg(example.keyword, translated(example.meaning));
    }
    return "<body style=\"font-family:'Sans Serif'; font-size:9pt\">" +
           paragraphs.join("<p style='-qt-paragraph-type:empty; margin:0'><br /></p>") + "</body>";
}

QDialog* create_examples_dialog(QWidget* parent) {
    auto* dialog = vexq_named(EXAMPLES_NAME, new QDialog(parent));
    dialog->resize(EXAMPLES_SIZE);
    dialog->setWindowTitle(translated("Examples"));

    auto* group = vexq_named("groupBx", new QGroupBox(translated("Search examples"), dialog));
    auto* text = vexq_named("exampleTextEdt", new QTextEdit(group));
    text->setReadOnly(true);
    text->setHtml(examples_html());
    vexq_named("gridLayout_2", new QGridLayout(group))->addWidget(text, 0, 0);

    auto* buttons = vexq_named("buttonBox", new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, dialog));
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = vexq_named("gridLayout", new QGridLayout(dialog));
    layout->addWidget(group, 0, 0);
    layout->addWidget(buttons, 1, 0);
    return dialog;
}

QToolButton* create_inset_button(VEXQ_ICON_ENUM icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(vexq_get_icon(icon));
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet("QToolButton { border: none; padding:0px; }");
    return button;
}

}  // namespace

VEXQ_LINE_EDIT_FILTER::VEXQ_LINE_EDIT_FILTER(QWidget* parent) : QLineEdit(parent) {
    m_option_button = create_inset_button(VEXQ_TREE_VIEW_FILTER_OPTION_ICON, this);
    m_clear_button = create_inset_button(VEXQ_GRAY_X_ICON, this);
    m_clear_button->hide();
    setPlaceholderText("<<Filter>>");
    vexq_safe_connect(m_clear_button, SIGNAL(clicked()), this, SLOT(clear()));
    vexq_safe_connect(this, SIGNAL(textChanged(const QString&)), this, SLOT(update_close_button(const QString&)));

    const int frame_width = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize clear_size = m_clear_button->sizeHint();
    const int buttons_width = clear_size.width() + m_option_button->sizeHint().width();
    setStyleSheet(QStringLiteral("QLineEdit { padding-right: %1px; } ").arg(buttons_width));

    const QSize least = minimumSizeHint();
    const int framed_button = clear_size.height() + 2 * frame_width + 2;
    setMinimumSize(qMax(2 * least.width(), framed_button), qMax(least.height(), framed_button));
}

VEXQ_LINE_EDIT_FILTER::~VEXQ_LINE_EDIT_FILTER() = default;

QToolButton* VEXQ_LINE_EDIT_FILTER::get_clear_button() const {
    return m_clear_button;
}

QToolButton* VEXQ_LINE_EDIT_FILTER::get_history_button() const {
    return m_option_button;
}

void VEXQ_LINE_EDIT_FILTER::update_close_button(const QString& text) {
    m_clear_button->setVisible(!text.isEmpty());
}

void VEXQ_LINE_EDIT_FILTER::show_examples() {
    create_examples_dialog(this)->show();
}

void VEXQ_LINE_EDIT_FILTER::resizeEvent(QResizeEvent* /*event*/) {
    // The first resize comes before anything is on the screen, so isVisible() would say no.
    const int option_width = m_option_button->isVisibleTo(this) ? m_option_button->sizeHint().width() : 0;
    const QSize clear_size = m_clear_button->sizeHint();
    const QPoint option_position(rect().right() - option_width, (rect().bottom() - clear_size.height() + 1) / 2);
    m_option_button->move(option_position);
    m_clear_button->move(option_position - QPoint(clear_size.width(), 0));
}

void VEXQ_LINE_EDIT_FILTER::contextMenuEvent(QContextMenuEvent* event) {
    const QPointer<QMenu> menu = createStandardContextMenu();  // a child, which may die with us while it is open
    menu->addSeparator();
    vexq_safe_connect(menu->addAction(tr("Examples...")), SIGNAL(triggered()), this, SLOT(show_examples()));
    menu->exec(event->globalPos());
    delete menu.data();
}
