#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/widgets/vexq_proxy_style.h"
#include "jiv/vexq/widgets/vexq_svg_widget.h"
#include "jiv/vexq/widgets/vexq_text_edit_with_placeholder.h"
#include "jiv/vexq/widgets/vexq_widget_inspector.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace brenvox_testing {
namespace {

using SvgWidget = GUI_TEST;
using ProxyStyle = GUI_TEST;
using PlaceholderEdit = GUI_TEST;
using WidgetInspector = GUI_TEST;

TEST_F(SvgWidget, KeepsTheShapeOfTheImageWhereTheAlignmentPutsIt) {
    VEXQ_SVG_WIDGET widget;
    widget.set_background(Qt::blue);
    const auto shows = [&](QSize size, QRect square) {
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(Qt::blue);
        QPainter(&expected).fillRect(square, Qt::red);
        widget.resize(size);
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32) == expected;
    };
    EXPECT_TRUE(shows({50, 50}, {}));

    widget.load(QByteArray(R"(<svg width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)"));
    const std::pair<Qt::Alignment, QPoint> cases[] = {
        {Qt::AlignCenter, {50, 50}},
        {Qt::AlignRight | Qt::AlignHCenter | Qt::AlignBaseline, {100, 100}},
        {Qt::AlignLeft | Qt::AlignRight | Qt::AlignBottom, {0, 100}},
        {Qt::AlignJustify, {50, 0}},
    };
    for (const auto& [alignment, offset] : cases) {
        widget.set_alignment(alignment);
        EXPECT_TRUE(shows({200, 100}, {offset.x(), 0, 100, 100})) << alignment;
        EXPECT_TRUE(shows({100, 200}, {0, offset.y(), 100, 100})) << alignment;
    }
}

TEST_F(ProxyStyle, HidesTheArrowOfADisabledComboBoxWithoutAChoice) {
    const VEXQ_PROXY_STYLE style;
    QComboBox box;
    const auto has_arrow = [&] {
        QStyleOptionComboBox option;
        option.initFrom(&box);
        return !style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box).isEmpty();
    };
    box.addItem("one");
    EXPECT_TRUE(has_arrow());
    box.setEnabled(false);
    EXPECT_FALSE(has_arrow());
    box.addItem("two");
    EXPECT_TRUE(has_arrow());
}

TEST_F(ProxyStyle, PutsOkBeforeCancelWithoutIcons) {
    QApplication::setStyle(new VEXQ_PROXY_STYLE);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    box.show();
    EXPECT_LT(box.button(QDialogButtonBox::Ok)->x(), box.button(QDialogButtonBox::Cancel)->x());
    EXPECT_LT(box.button(QDialogButtonBox::Cancel)->x(), box.button(QDialogButtonBox::Apply)->x());
    EXPECT_TRUE(box.button(QDialogButtonBox::Ok)->icon().isNull());
}

TEST_F(ProxyStyle, DrawsDockHandlesAsSplittersOfTheirShape) {
    struct SPY_STYLE : VEXQ_PROXY_STYLE {
        void drawControl(ControlElement element, const QStyleOption* option, QPainter*, const QWidget*) const override {
            if (element == CE_Splitter) {
                m_horizontal.push_back(option->state.testFlag(State_Horizontal));
            }
        }
        mutable std::vector<bool> m_horizontal;
    } style;
    QStyleOption option;
    option.state = QStyle::State_Horizontal;
    for (const QSize size : {QSize(4, 100), QSize(100, 4)}) {
        option.rect.setSize(size);
        style.drawPrimitive(QStyle::PE_IndicatorDockWidgetResizeHandle, &option, nullptr);
    }
    EXPECT_EQ(style.m_horizontal, std::vector({true, false}));
}

TEST_F(PlaceholderEdit, ShowsItsHintOnlyWhileEmptyAndUnfocused) {
    VEXQ_TEXT_EDIT_WITH_PLACEHOLDER edit;
    const auto text_after = [&](QEvent::Type type) {
        QFocusEvent event(type);
        QApplication::sendEvent(&edit, &event);
        return edit.toPlainText();
    };
    edit.set_placeholder_text("Your <name>?");
    EXPECT_TRUE(edit.toHtml().contains("#808080"));
    EXPECT_EQ(text_after(QEvent::FocusIn), "");
    EXPECT_EQ(text_after(QEvent::FocusOut), "Your <name>?");

    text_after(QEvent::FocusIn);
    QTest::keyClicks(&edit, "Kim");
    EXPECT_EQ(text_after(QEvent::FocusOut), "Kim");
    EXPECT_EQ(text_after(QEvent::FocusIn), "Kim");
    EXPECT_FALSE(edit.toHtml().contains("#808080"));
}

// Text dragged from another window onto the edit while it shows its hint replaces the hint, as it does the
// placeholder of a plain text edit; it keeps no grey, and the hint does not come back over it.
class PlaceholderEditOnScreen : public X_GUI_TEST {};

TEST_F(PlaceholderEditOnScreen, ADropReplacesTheHintAsItDoesBesideAPlainTextEdit) {
    QLineEdit source("dragged words");
    source.setWindowTitle("source");
    source.setDragEnabled(true);
    source.setGeometry(700, 100, 300, 40);
    show_and_activate(source);
    source.selectAll();

    VEXQ_TEXT_EDIT_WITH_PLACEHOLDER ours;
    ours.set_placeholder_text("What happened? (optional)");
    QTextEdit plain;
    plain.setPlaceholderText("What happened? (optional)");
    for (QWidget* edit : {static_cast<QWidget*>(&ours), static_cast<QWidget*>(&plain)}) {
        edit->setGeometry(100, 100, 400, 200);
    }
    const POINT_IN on_the_selection = [&](QWidget& target) {
        return target.mapFromGlobal(source.mapToGlobal(QPoint(source.width() / 3, source.height() / 2)));
    };
    // The source window stays up while each edit comes in turn; the drag starts there.
    for (QTextEdit* edit : {static_cast<QTextEdit*>(&ours), &plain}) {
        source.selectAll();
        edit->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
        m_input.run(*edit, {brenvox_testing::drag_from_to(on_the_selection, middle())});
        EXPECT_TRUE(process_until([&] { return edit->toPlainText().contains("dragged"); }));
        EXPECT_EQ(edit->toPlainText(), "dragged words") << edit->metaObject()->className();
        edit->hide();
    }
    EXPECT_FALSE(ours.toHtml().contains("#808080"));
    show_and_activate(ours);
    ours.setFocus();
    ASSERT_TRUE(process_until([&] { return ours.hasFocus(); }));
    EXPECT_EQ(ours.toPlainText(), "dragged words");
}

QWidgetList inspectors() {
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("VEXQ_WIDGET_INSPECTOR")) {
            found << window;
        }
    }
    return found;
}

TEST_F(WidgetInspector, IsOneWindowThatRefreshesUntilItIsClosed) {
    vexq_show_widget_inspector();
    const QPointer<QWidget> first = inspectors().value(0);
    const QAbstractItemModel* model = first->findChild<QTreeView*>("m_widget_tree")->model();
    const int rows = model->rowCount();
    const QWidget newcomer;
    vexq_show_widget_inspector();
    EXPECT_EQ(inspectors(), QWidgetList{first});
    EXPECT_EQ(model->rowCount(), rows + 1);

    first->close();
    EXPECT_TRUE(process_until([&] { return first.isNull(); }));
    vexq_show_widget_inspector();
    EXPECT_EQ(inspectors().size(), 1);
    EXPECT_TRUE(QDir().entryList({"inspector_dump_*"}).isEmpty());
}

TEST_F(WidgetInspector, DumpsEveryLevelSortedByClassName) {
    QWidget window;
    window.setObjectName("root");
    window.setWindowTitle("Größe");
    auto* panel = new QWidget(&window);
    auto* timer = new QTimer(panel);
    auto* object = new QObject(panel);
    QAction action("Run");
    window.addAction(&action);

    cfg_set_on("qt_widget_inspector_dump");
    vexq_show_widget_inspector();
    QFile dump(QDir().entryList({"inspector_dump_*"}).value(0));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString expected = QString::asprintf(
        "QWidget,root,Größe,%p\n\tQAction,,Run,%p\n\tQWidget,,,%p\n\t\tQObject,,,%p\n\t\tQTimer,,,%p\n",
        static_cast<void*>(&window), static_cast<void*>(&action), static_cast<void*>(panel), static_cast<void*>(object),
        static_cast<void*>(timer));
    const QByteArray text = dump.readAll();
    EXPECT_TRUE(text.contains(expected.toLocal8Bit())) << text.constData();
}

}  // namespace
}  // namespace brenvox_testing
