// The ways to furnish a VEXQ_DOCK_WIDGET: from an XML description, and with a filtered tree.
#include <tinyxml2.h>

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <string_view>

#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/tree/vexq_tree_view.h"

namespace {

using FEATURES = QDockWidget::DockWidgetFeatures;

constexpr std::pair<std::string_view, FEATURES> FEATURE_NAMES[] = {
    {"DockWidgetClosable", QDockWidget::DockWidgetClosable},
    {"DockWidgetMovable", QDockWidget::DockWidgetMovable},
    {"DockWidgetFloatable", QDockWidget::DockWidgetFloatable},
    {"DockWidgetVerticalTitleBar", QDockWidget::DockWidgetVerticalTitleBar},
    {"AllDockWidgetFeatures",
     QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable},
    {"NoDockWidgetFeatures", QDockWidget::NoDockWidgetFeatures},
};

// Nothing when the list names no known feature.
std::optional<FEATURES> features_in(const tinyxml2::XMLElement& list) {
    std::optional<FEATURES> features;
    for (const auto* item = list.FirstChildElement(); item != nullptr; item = item->NextSiblingElement()) {
        for (const auto& [name, value] : FEATURE_NAMES) {
            if (item->GetText() != nullptr && name == item->GetText()) {
                features = features.value_or(FEATURES()) | value;
            }
        }
    }
    return features;
}

}  // namespace

VEXQ_DOCK_WIDGET::VEXQ_DOCK_WIDGET(QWidget* parent, Qt::WindowFlags flags, const std::string& xml)
    : VEXQ_DOCK_WIDGET(parent, flags) {
    tinyxml2::XMLDocument document;
    document.Parse(xml.c_str());
    xml_customize(document.RootElement());
}

VEXQ_DOCK_WIDGET::VEXQ_DOCK_WIDGET(const tinyxml2::XMLElement* element, QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_DOCK_WIDGET(parent, flags) {
    xml_customize(element);
}

void VEXQ_DOCK_WIDGET::xml_customize(const tinyxml2::XMLElement* element) {
    if (element == nullptr) {
        return;
    }
    if (const tinyxml2::XMLElement* title = element->FirstChildElement("setWindowTitle")) {
        setWindowTitle(QString::fromUtf8(title->GetText()));
    }
    if (const tinyxml2::XMLElement* list = element->FirstChildElement("setFeatures")) {
        setFeatures(features_in(*list).value_or(features()));
    }
}

void VEXQ_DOCK_WIDGET::initialize_with_search_widget(VEXQ_TREE_VIEW* view, bool with_search) {
    if (!with_search || view == nullptr) {
        return;
    }
    set_search_button_visibility(true);

    auto* filter = new QLineEdit;
    filter->setPlaceholderText("<<Filter>>");
    filter->addAction(vexq_get_icon(VEXQ_FILTER_ICON), QLineEdit::LeadingPosition);
    QAction* clear = filter->addAction(vexq_get_icon(VEXQ_GRAY_X_ICON), QLineEdit::TrailingPosition);
    clear->setToolTip("Clear");
    connect(clear, &QAction::triggered, filter, &QLineEdit::clear);
    connect(this, &VEXQ_DOCK_WIDGET::search_button_clicked, filter, &QLineEdit::setVisible);
    connect(filter, &QLineEdit::textChanged, this, &VEXQ_DOCK_WIDGET::filter_option_changed);

    auto* container = new QWidget(this);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filter);
    layout->addWidget(view);
    filter->hide();
    container->setFocusProxy(view);
    setWidget(container);
}
