#include "jiv/vexq/window/vexq_mdi_area.h"

#include <QBoxLayout>
#include <QDebug>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabBar>
#include <algorithm>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_value_names.h"
#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/internal/vexq_web_page.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/window/vexq_clickable_label.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr int WEB_PICTURE_COUNT = 3;
constexpr int CAPTION_HEIGHT = 50;

// Indexed by the state of the notification channel; the first is the idle one.
constexpr VEXQ_PIXMAP_ENUM NOTIVO_PICTURES[] = {
    VEXQ_NOTIVO_INFO_PIXMAP, VEXQ_NOTIVO_MINOR_UPDATE_PIXMAP, VEXQ_NOTIVO_DNSP_PIXMAP,
    VEXQ_NOTIVO_DNSR_PIXMAP, VEXQ_NOTIVO_MAJOR_UPDATE_PIXMAP, VEXQ_NOTIVO_VCI_PIXMAP,
};

QBrush background_brush() {
    if (ver_is_beta() || cfg_is_on("show_beta_background", false)) {
        return QPixmap(":icons/vexq_beta.png");
    }
    return VEXQ_COLOR(VEXQ_ORVEK_BLUE_COLOR).get_color();
}

VEXQ_CLICKABLE_LABEL* add_picture_button(QBoxLayout& layout) {
    auto* label = new VEXQ_CLICKABLE_LABEL;
    label->setCursor(Qt::PointingHandCursor);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout.addWidget(label);
    return label;
}

QString without_modified_mark(QString title) {
    return title.remove("[*]");
}

QString displayed_title(const QMdiSubWindow& window) {
    return without_modified_mark(window.windowTitle()) + (window.isWindowModified() ? "*" : "");
}

}  // namespace

VEXQ_MDI_AREA::VEXQ_MDI_AREA(QWidget* parent) : QMdiArea(parent) {
    setBackground(background_brush());
    set_tabs();

    auto* layout = new QVBoxLayout(viewport());
    layout->addLayout(create_top_strip());
    layout->addStretch();
    layout->addLayout(create_bottom_row());
}

VEXQ_MDI_AREA::~VEXQ_MDI_AREA() = default;

QBoxLayout* VEXQ_MDI_AREA::create_top_strip() {
    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    for (int number = 1; number <= WEB_PICTURE_COUNT; ++number) {
        m_web_labels[number] = add_picture_button(*strip);
        connect(m_web_labels[number], &VEXQ_CLICKABLE_LABEL::pressed, this,
                [this, number] { on_web_bitmap_pressed(number); });
    }
    strip->addStretch();
    return strip;
}

QBoxLayout* VEXQ_MDI_AREA::create_bottom_row() {
    auto* column = new QVBoxLayout;
    const auto add_button = [&](VEXQ_PIXMAP_ENUM picture, const char* slot) {
        VEXQ_CLICKABLE_LABEL* button = add_picture_button(*column);
        button->setPixmap(vexq_get_pixmap(picture));
        vexq_safe_connect(button, SIGNAL(pressed()), this, slot);
        return button;
    };
    m_notivo_label = add_button(VEXQ_NOTIVO_INFO_PIXMAP, SLOT(on_notivo_pressed()));
    add_button(VEXQ_DOCUMENTATION_URL_PIXMAP, SLOT(on_documentation_pressed()));
    add_button(VEXQ_NOTIFICATION_CENTER_PIXMAP, SLOT(on_notification_center_pressed()));

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(column);
    return row;
}

// Not searched recursively: without tabs of its own the area would find those of a document.
QTabBar* VEXQ_MDI_AREA::tab_bar() const {
    return findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void VEXQ_MDI_AREA::set_tabs() {
    if (!RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::GENERAL).value(RIZI_VEXQ_SHOW_MDI_TABS, true).toBool()) {
        setViewMode(SubWindowView);
        return;
    }
    setViewMode(TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    if (QTabBar* tabs = tab_bar()) {
        tabs->setElideMode(Qt::ElideNone);
        tabs->setDocumentMode(true);
        tabs->setExpanding(false);
    }
}

void VEXQ_MDI_AREA::close_tab(int index) {
    const QTabBar* tabs = tab_bar();
    if (tabs == nullptr || index < 0 || index >= tabs->count()) {
        return;
    }
    // Titles may repeat, so the document at the tab's own place comes first.
    QList<QMdiSubWindow*> candidates = subWindowList(CreationOrder);
    if (index < candidates.size()) {
        candidates.move(index, 0);
    }
    const auto match = std::ranges::find(candidates, tabs->tabText(index),
                                         [](const QMdiSubWindow* window) { return displayed_title(*window); });
    if (match != candidates.end()) {
        (*match)->close();
    }
}

void VEXQ_MDI_AREA::update_tab_tooltip(const QString& title, const QString& tip, int index) {
    QTabBar* tabs = tab_bar();
    if (tabs == nullptr) {
        return;
    }
    const int tab = index < 0 ? tabs->currentIndex() : index;
    const QString text = without_modified_mark(tip);
    if (!text.trimmed().isEmpty() && tabs->tabText(tab) == without_modified_mark(title)) {
        tabs->setTabToolTip(tab, text);
    }
}

void VEXQ_MDI_AREA::update_tab_tooltips() {
    if (QTabBar* tabs = tab_bar()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setTabToolTip(tab, tabs->tabText(tab));
        }
    }
}

void VEXQ_MDI_AREA::redraw_notivo_bitmap(int state) {
    const bool is_known = state >= 0 && state < std::ssize(NOTIVO_PICTURES);
    m_notivo_label->setPixmap(vexq_get_pixmap(NOTIVO_PICTURES[is_known ? state : 0]));
}

void VEXQ_MDI_AREA::show_notivo_web_bitmap(bool keep, const QString& file, int number) {
    qDebug() << "Showing web bitmap #" << number << file;
    if (!keep && m_web_labels.contains(number)) {
        m_web_labels[number]->setPixmap(QPixmap(file));
    }
}

void VEXQ_MDI_AREA::on_web_bitmap_pressed(int /*number*/) {}

void VEXQ_MDI_AREA::on_notivo_pressed() {
    vexq_open_web_page(VEXQ_NOTIFICATION_CHANNEL_PAGE);
}

void VEXQ_MDI_AREA::on_documentation_pressed() {
    vexq_open_web_page(VEXQ_DOCUMENTATION_PAGE);
}

void VEXQ_MDI_AREA::on_notification_center_pressed() {
    vexq_open_web_page(VEXQ_NOTIFICATION_CENTER_PAGE);
}

void VEXQ_MDI_AREA::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);

    const QPixmap watermark = vexq_get_pixmap(VEXQ_MDI_WATERMARK_PIXMAP);
    const QSize size = watermark.size() / watermark.devicePixelRatio();
    const QPoint corner(viewport()->width() / 2 - size.width() / 2, viewport()->height() / 2 - size.height() / 2);
    QPainter painter(viewport());
    painter.drawPixmap(corner, watermark);

    painter.setFont(*VEXQ_FONT(VEXQ_MDI_BACKGROUND_FONT).get_font());
    painter.setPen(VEXQ_COLOR(VEXQ_WHITE_COLOR).get_color());
    painter.drawText(QRect(corner.x(), corner.y() + size.height(), size.width(), CAPTION_HEIGHT),
                     Qt::AlignRight | Qt::AlignTop,
                     QString::fromStdString(ver_get_version_string() + ' ' + ver_get_install_type_string()));
}
