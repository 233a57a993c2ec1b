#include "jiv/vexq/tree/vexq_tree_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <cstdio>
#include <string>
#include <vector>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/transfer/vexq_data_transfer_manager.h"
#include "jiv/vexq/transfer/vexq_instance_name.h"
#include "jiv/vexq/tree/tests/sample_tree.h"
#include "jiv/vexq/tree/vexq_frozen_tree_view.h"
#include "jiv/vexq/tree/vexq_tree_item_delegate.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"

namespace {

using namespace brenvox_testing;

const QStringList DESIGN = {"top,module,8,x", "  u1,AND2,,x",    "    pin,input,1,x",
                            "  u2,OR2,3,x",   "lib,library,0,x", "  cell,macro,0,x"};

struct OPEN_TREE_VIEW : VEXQ_TREE_VIEW {
    using VEXQ_TREE_VIEW::get_path;
    using VEXQ_TREE_VIEW::populate_column_selection_menu;
    using VEXQ_TREE_VIEW::VEXQ_TREE_VIEW;
};

template <class BASE>
class TREE_FIXTURE : public BASE {
protected:
    TREE_FIXTURE() {
        fill_tree(m_model, DESIGN);
        m_model.setHorizontalHeaderLabels({"Name", "I/O", "Size", ""});
        m_view.setModel(&m_model);
        m_view.resize(500, 300);
    }

    QModelIndex at(const char* text, int column = 0) const {
        return index_named(m_model, text).siblingAtColumn(column);
    }

    QStandardItemModel m_model;
    QWidget m_window;
    OPEN_TREE_VIEW m_view{&m_window};
};

using TreeView = TREE_FIXTURE<GUI_TEST>;
using TreeViewOnX = TREE_FIXTURE<X_GUI_TEST>;

TEST_F(TreeView, TheColumnMenuTogglesTitledColumnsButTheFirst) {
    m_view.set_column_always_hidden(5, true);
    m_view.set_column_always_hidden(2, true);
    EXPECT_TRUE(m_view.is_column_always_hidden(5));
    QMenu menu;
    m_view.populate_column_selection_menu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* action = menu.actions().front();
    EXPECT_EQ(action->text(), "I/O");
    EXPECT_TRUE(action->isChecked());

    QSignalSpy changed(&m_view, &VEXQ_TREE_VIEW::column_visibility_changed);
    action->trigger();
    EXPECT_TRUE(m_view.isColumnHidden(1));
    action->trigger();
    EXPECT_FALSE(m_view.isColumnHidden(1));
    EXPECT_EQ(changed, (QList<QVariantList>{{1}, {1}}));
}

TEST_F(TreeView, ColumnStateSurvivesTheProcess) {
    m_window.setObjectName("browser");
    const CHILD_RESULT first_run = run_forked([this] {
        m_view.setColumnWidth(0, 173);
        m_view.hideColumn(1);
        m_view.save_column_visibility_to_registry();
    });
    ASSERT_EQ(first_run.exit_code, 0) << first_run.err;

    m_view.set_column_always_hidden(2, true);
    m_view.load_column_visibility_from_registry();
    EXPECT_EQ(m_view.columnWidth(0), 173);
    EXPECT_TRUE(m_view.isColumnHidden(1));
    EXPECT_TRUE(m_view.isColumnHidden(2));
    EXPECT_TRUE(RIZI_REGISTRY_KEY("List_Control_Widths").value("browser/I_O_column_visibility").toBool());
    m_view.showColumn(1);
    EXPECT_GT(m_view.columnWidth(1), 0);

    m_view.set_column_visibility_registry_string("never saved");
    m_view.load_column_visibility_from_registry();
    EXPECT_LT(m_view.columnWidth(0), 173);
    EXPECT_TRUE(m_view.isColumnHidden(2));
}

TEST_F(TreeView, KeysMoveAcrossVisibleColumnsOnlyUnderItemSelection) {
    m_view.setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view.hideColumn(1);
    m_view.hideColumn(3);
    show_and_activate(m_window);
    m_view.setCurrentIndex(at("top"));
    const std::pair<Qt::Key, QModelIndex> steps[] = {
        {Qt::Key_Plus, at("top")},     {Qt::Key_Left, at("top")},   {Qt::Key_Right, at("top", 2)},
        {Qt::Key_Right, at("top", 2)}, {Qt::Key_Down, at("u1", 2)}, {Qt::Key_Left, at("u1")},
        {Qt::Key_Up, at("top")},       {Qt::Key_Minus, at("top")},  {Qt::Key_Down, at("lib")}};
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(&m_view, key);
        EXPECT_EQ(m_view.currentIndex(), expected) << "step to row " << expected.row() << ", key " << key;
    }
    m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
    QTest::keyClick(&m_view, Qt::Key_Right);
    EXPECT_TRUE(m_view.isExpanded(at("lib")));
}

TEST_F(TreeView, ScrollsToAnItemOnlyVertically) {
    m_view.setColumnWidth(0, 900);
    show_and_activate(m_window);
    m_view.scrollTo(at("lib", 2));
    EXPECT_EQ(m_view.horizontalScrollBar()->value(), 0);
}

TEST_F(TreeView, AnIconClickNeedsPressAndReleaseOnTheSameClickableIcon) {
    m_view.set_style(VEXQ_TREE_STYLE_CLICKABLE_ICONS);
    m_model.setData(at("top"), QColor(Qt::red), Qt::DecorationRole);
    m_model.setData(at("lib"), QColor(Qt::red), Qt::DecorationRole);
    m_model.setData(at("top"), true, VEXQ_TREE_CLICKABLE_ICON_ROLE);
    EXPECT_EQ(m_view.sizeHintForIndex(at("top")).height(), m_view.sizeHintForIndex(at("lib")).height() + 3);
    show_and_activate(m_window);
    const auto inside = [this](const char* item, int x) {
        const QRect cell = m_view.visualRect(at(item));
        return QPoint(cell.left() + x, cell.center().y());
    };
    QSignalSpy clicked(&m_view, &VEXQ_TREE_VIEW::icon_clicked);

    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, inside("lib", 8));
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, inside("top", 8));
    EXPECT_EQ(m_view.get_icon_down(), at("top"));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, inside("top", 50));
    EXPECT_FALSE(m_view.get_icon_down().isValid());
    EXPECT_TRUE(clicked.isEmpty());

    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, inside("top", 8));
    EXPECT_EQ(clicked, QList<QVariantList>{{at("top")}});
    EXPECT_FALSE(m_view.selectionModel()->hasSelection());
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, inside("top", 50));
    EXPECT_TRUE(m_view.selectionModel()->isSelected(at("top")));
}

// With the switch that makes every icon a button, a press on an icon is the icon's as well: the moves that follow
// it do not drag a selection from the item that the view saw pressed before. The switch is read once per process.
TEST_F(TreeView, UnderTheTestSwitchAPressOnAnIconDragsNoSelection) {
    if (ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "test_clickable_icons=on"}}})) {
        return;
    }
    m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view.expandAll();
    for (const char* item : {"lib", "u2"}) {
        m_model.setData(at(item), QColor(Qt::red), Qt::DecorationRole);
        m_model.setData(at(item), true, VEXQ_TREE_CLICKABLE_ICON_ROLE);
    }
    show_and_activate(m_window);
    const auto inside = [this](const char* item, int x) {
        const QRect cell = m_view.visualRect(at(item));
        return QPoint(cell.left() + x, cell.center().y());
    };
    int clicks = 0;
    QObject::connect(&m_view, &QAbstractItemView::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, inside("u1", 50));
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, inside("lib", 8));
    for (const char* over : {"cell", "u2"}) {
        QMouseEvent move(QEvent::MouseMove, inside(over, 50), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(m_view.viewport(), &move);
    }
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, inside("u2", 50));
    EXPECT_EQ(m_view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(m_view.currentIndex().data().toString(), "u1");
    EXPECT_EQ(clicks, 1);
}

TEST_F(TreeView, ToolTipsShowOwnTextsAndTextsThatAreCutOff) {
    m_model.setData(at("lib"), "Shared cells", Qt::ToolTipRole);
    show_and_activate(m_window);
    const auto tip_over = [this](const QModelIndex& index) {
        const QPoint point = m_view.visualRect(index).center();
        QHelpEvent request(QEvent::ToolTip, point, m_view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(m_view.viewport(), &request);
        return QToolTip::text();
    };
    EXPECT_EQ(tip_over(at("top", 1)), "");
    m_view.setColumnWidth(1, 30);
    EXPECT_EQ(tip_over(at("top", 1)), "module");
    EXPECT_EQ(tip_over(at("lib")), "Shared cells");
}

TEST_F(TreeView, DrawsGridLinesAndRadioButtonsOnRequest) {
    show_and_activate(m_window);
    const auto pixel = [this](const QPoint& point) { return m_view.viewport()->grab().toImage().pixel(point); };
    const QRect cell = m_view.visualRect(at("top", 1));
    const QRgb background = pixel(cell.topRight());
    m_view.set_style(VEXQ_TREE_STYLE_GRID_LINES);
    EXPECT_NE(pixel(cell.topRight()), background);
    EXPECT_NE(pixel(cell.bottomRight() - QPoint(3, 0)), background);

    m_view.setItemDelegateForColumn(1, new VEXQ_TREE_ITEM_RADIO_BUTTON_DELEGATE(&m_view));
    const auto look = [&](int role, const QVariant& value) {
        m_model.setData(at("top", 1), value, role);
        return m_view.viewport()->grab(cell).toImage();
    };
    const QImage plain = look(VEXQ_TREE_RADIO_STATE_ROLE, VEXQ_TREE_RADIO_OFF);
    const QImage off = look(VEXQ_TREE_RADIO_BUTTON_ROLE, true);
    EXPECT_NE(off, plain);
    EXPECT_NE(look(VEXQ_TREE_RADIO_STATE_ROLE, VEXQ_TREE_RADIO_ON), off);
}

TEST_F(TreeViewOnX, ACopiedSelectionReachesOtherProgramsInTreeOrder) {
    m_view.expandAll();
    m_view.hideColumn(3);
    for (const QModelIndex& index : {at("lib"), at("u2"), at("top", 1), at("u1"), at("u1", 1), at("top")}) {
        m_view.selectionModel()->select(index, QItemSelectionModel::Select);
    }
    m_view.on_copy_selection(true, "~");

    CHILD_PROCESS paste({"xclip", "-o", "-selection", "clipboard"});
    ASSERT_TRUE(process_until([&] { return !paste.is_running(); }));
    EXPECT_EQ(paste.wait().out, "~top\tmodule\t8\t\n~u1\tAND2\t\t\n~u2\tOR2\t3\t\n~lib\tlibrary\t0\t\n");
    const auto names = VEXQ_DATA_TRANSFER_MANAGER::get_instance()
                           ->get_instance_name_list_transfer_data_from_clipboard()
                           .value<VEXQ_INSTANCE_NAME_LIST>();
    ASSERT_EQ(names.get_list().size(), 4);
    EXPECT_EQ(names.get_list()[1].get_hpath(), "~u1");
}

// The second press of a quick double click on an icon is a press on the icon, whether or not the base view saw the
// item pressed before: no double click reaches the item, and no editor opens.
TEST_F(TreeViewOnX, ADoubleClickOnAnIconIsTwoIconClicks) {
    m_view.set_style(VEXQ_TREE_STYLE_CLICKABLE_ICONS);
    m_model.setData(at("lib"), QColor(Qt::red), Qt::DecorationRole);
    m_model.setData(at("lib"), true, VEXQ_TREE_CLICKABLE_ICON_ROLE);
    const auto in_lib = [this](int x) {
        return [this, x](QWidget&) {
            const QRect cell = m_view.visualRect(at("lib"));
            return QPoint(cell.left() + x, cell.center().y());
        };
    };
    QSignalSpy icon_clicks(&m_view, &VEXQ_TREE_VIEW::icon_clicked);
    QSignalSpy double_clicks(&m_view, &QAbstractItemView::doubleClicked);
    for (const bool text_clicked_before : {false, true}) {
        std::vector<INPUT_STEP> steps = {brenvox_testing::double_click_at(in_lib(8))};
        if (text_clicked_before) {
            steps.insert(steps.begin(), brenvox_testing::click_at(in_lib(60)));  // too far off to make a double click
        }
        m_input.run(*m_view.viewport(), steps);
        EXPECT_EQ(icon_clicks.size(), 2) << text_clicked_before;
        EXPECT_TRUE(double_clicks.isEmpty()) << text_clicked_before;
        EXPECT_FALSE(m_view.isPersistentEditorOpen(at("lib")) || m_view.indexWidget(at("lib")) != nullptr ||
                     m_view.viewport()->findChild<QLineEdit*>() != nullptr)
            << text_clicked_before;
        icon_clicks.clear();
    }
}

// A point in a tree view: the middle of a column on a line of what it shows, the first line 0.
POINT_IN on_line(int line, int column) {
    return [line, column](QWidget& widget) {
        auto& view = static_cast<QTreeView&>(widget);
        const QRect first = view.visualRect(view.indexAt({1, 1}));
        const QPoint point(view.columnViewportPosition(column) + view.columnWidth(column) / 2,
                           first.top() + line * first.height() + first.height() / 2);
        return view.viewport()->mapTo(&view, point);
    };
}

// The keys that move the current item, alone and with Shift or Ctrl; clicks on a few lines, alone and with them.
INPUT_ALPHABET keys_and_clicks() {
    INPUT_ALPHABET alphabet;
    for (const std::string held : {"", "shift", "ctrl"}) {
        const std::string prefix = held.empty() ? "" : held + "+";
        for (const char* key : {"Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next"}) {
            alphabet.push_back({prefix + key, press_keys({prefix + key})});
        }
        for (const int line : {0, 2, 3, 5}) {
            for (const int column : {0, 1}) {
                const std::string name = prefix + "click " + std::to_string(line) + ":" + std::to_string(column);
                alphabet.push_back({name, held.empty() ? click_at(on_line(line, column))
                                                       : click_holding({held}, on_line(line, column))});
            }
        }
    }
    alphabet.push_back({"space", press_keys({"space"})});
    alphabet.push_back({"ctrl+space", press_keys({"ctrl+space"})});
    return alphabet;
}

// A table of 12 rows and 3 columns in our tree view and in a plain one, each 6 rows high, under cell selection.
INPUT_TRIAL cell_selection(QStandardItemModel& table, QAbstractItemView::SelectionMode mode,
                           Qt::LayoutDirection direction = Qt::LeftToRight) {
    const auto make = [&table, mode, direction] {
        WIDGET_PAIR pair{std::make_unique<VEXQ_TREE_VIEW>(), std::make_unique<QTreeView>()};
        for (auto* view : {static_cast<QTreeView*>(pair.ours.get()), static_cast<QTreeView*>(pair.plain.get())}) {
            view->setModel(&table);
            view->setSelectionBehavior(QAbstractItemView::SelectItems);
            view->setSelectionMode(mode);
            view->setLayoutDirection(direction);
            view->resize(400, view->header()->sizeHint().height() + 6 * view->sizeHintForRow(0) + 6);
        }
        return pair;
    };
    return {.make = make, .alphabet = keys_and_clicks()};
}

// Kept sequences: those a user reported and those that random runs shrank to, after which the view once selected
// otherwise than a plain one, and a range that Shift extends from a start out of sight.
const std::vector<std::vector<std::string>> KEPT_KEY_SEQUENCES = {
    {"click 2:0", "shift+click 5:0", "shift+Down"},
    {"click 2:0", "shift+Down", "shift+End", "shift+Up"},
    {"click 3:0", "shift+Next", "shift+Right"},
    {"click 2:0", "Down", "shift+End"},
    {"click 5:0", "ctrl+Down", "shift+Home"},
    {"shift+click 0:1", "shift+Right"},
    {"click 0:1", "shift+Down", "shift+Down", "shift+Down", "shift+Down", "shift+Down", "shift+Down", "shift+Down",
     "shift+Down", "shift+Down", "shift+Down", "shift+Right", "shift+Up"},  // from a start out of sight
    {"click 5:0", "Down", "ctrl+click 5:1"},
};

TEST_F(TreeViewOnX, KeysAndClicksSelectCellsAsInAPlainTreeView) {
    QStandardItemModel table(12, 3);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            table.setItem(row, column, new QStandardItem(QString("r%1c%2").arg(row).arg(column)));
        }
    }
    for (const auto mode : {QAbstractItemView::ExtendedSelection, QAbstractItemView::ContiguousSelection}) {
        const INPUT_TRIAL trial = cell_selection(table, mode);
        for (const auto& kept : KEPT_KEY_SEQUENCES) {
            const std::optional<DRIFT> drift = m_input.compare(trial, kept);
            EXPECT_FALSE(drift.has_value()) << "mode " << mode << ": " << to_string(*drift);
        }
        const std::optional<DRIFT> drift = m_input.find_drift(trial, 17 + mode, 8, 12);
        EXPECT_FALSE(drift.has_value()) << "mode " << mode << ": " << to_string(*drift);
    }
    // From right to left, Left moves to the column on the left of the screen, as in the plain view.
    const INPUT_TRIAL mirrored = cell_selection(table, QAbstractItemView::ExtendedSelection, Qt::RightToLeft);
    for (const std::vector<std::string>& kept : {std::vector<std::string>{"click 3:1", "Left", "shift+Left"},
                                                 {"click 2:0", "Right", "shift+Down", "ctrl+Left"}}) {
        const std::optional<DRIFT> drift = m_input.compare(mirrored, kept);
        EXPECT_FALSE(drift.has_value()) << "right to left: " << to_string(*drift);
    }
    const std::optional<DRIFT> drift = m_input.find_drift(mirrored, 5, 3, 10);
    EXPECT_FALSE(drift.has_value()) << "right to left: " << to_string(*drift);
}

// A press on a clickable icon is the icon's: released anywhere else, it clicks nothing, as a press released over
// another item of a plain view clicks nothing. The clicks that the view announces are compared.
TEST_F(TreeViewOnX, APressOnAnIconReleasedElsewhereClicksNothing) {
    QStandardItemModel folders;
    fill_tree(folders, {"folder A", "  file", "folder B", "  file", "folder C"});
    for (int row = 0; row < folders.rowCount(); ++row) {
        folders.item(row)->setData(QColor(Qt::red), Qt::DecorationRole);
        folders.item(row)->setData(true, VEXQ_TREE_CLICKABLE_ICON_ROLE);
    }
    const auto make = [&folders] {
        auto ours = std::make_unique<VEXQ_TREE_VIEW>(nullptr, VEXQ_TREE_STYLE_CLICKABLE_ICONS);
        WIDGET_PAIR pair{std::move(ours), std::make_unique<QTreeView>()};
        for (auto* view : {static_cast<QTreeView*>(pair.ours.get()), static_cast<QTreeView*>(pair.plain.get())}) {
            view->setModel(&folders);
            view->resize(400, 200);
            QObject::connect(view, &QAbstractItemView::clicked, view, [view](const QModelIndex& index) {
                view->setProperty("clicks", view->property("clicks").toString() + index.data().toString() + ";");
            });
        }
        return pair;
    };
    const auto icon_of = [](int line) {
        return [line](QWidget& widget) {
            const auto& view = static_cast<QTreeView&>(widget);
            return on_line(line, 0)(widget) - QPoint(view.columnWidth(0) / 2, 0) +
                   QPoint(view.visualRect(view.model()->index(0, 0)).left() + 10, 0);
        };
    };
    const auto text_of = [](int line) {
        return [line](QWidget& widget) {
            const auto& view = static_cast<QTreeView&>(widget);
            return on_line(line, 0)(widget) - QPoint(view.columnWidth(0) / 2, 0) +
                   QPoint(view.visualRect(view.model()->index(0, 0)).left() + 50, 0);
        };
    };
    INPUT_TRIAL trial{.make = make, .alphabet = {}, .state = [](QWidget& widget) {
                          WIDGET_STATE clicks;
                          clicks.text = widget.property("clicks").toString();
                          return clicks;
                      }};
    for (const int line : {0, 1, 2}) {
        const std::string name = std::to_string(line);
        trial.alphabet.push_back({"click text " + name, click_at(text_of(line))});
        for (const int other : {0, 1, 2}) {
            if (other != line) {
                trial.alphabet.push_back({"drag icon " + name + " to text " + std::to_string(other),
                                          drag_from_to(icon_of(line), text_of(other))});
            }
        }
    }
    trial.alphabet.push_back({"Down", press_keys({"Down"})});

    const std::optional<DRIFT> kept = m_input.compare(trial, {"click text 0", "drag icon 1 to text 0"});
    EXPECT_FALSE(kept.has_value()) << to_string(*kept);
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 5, 6, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
}

TEST_F(TreeView, DumpsVisibleColumnsWithTheirLevels) {
    m_view.hideColumn(2);
    m_view.hideColumn(3);
    std::vystra_ofstream out("dump.txt");
    m_view.dump_tree_view_data(at("top"), out, 0);
    out.close();
    EXPECT_EQ(read_file("dump.txt"), "top\tmodule\t\n|-u1\tAND2\t\n|--pin\tinput\t\n|-u2\tOR2\t\n");
}

TEST_F(TreeView, ExpandsARebuiltTreeAsItWas) {
    EXPECT_EQ(m_view.get_path(at("pin")), "top||u1||pin");
    EXPECT_FALSE(m_view.restore_expandable_state());
    m_view.expand(at("u1"));
    m_view.expand(at("lib"));
    m_view.save_expandable_state(true);

    m_model.clear();
    EXPECT_FALSE(m_view.restore_expandable_state());
    fill_tree(m_model, QStringList{"new", "  u1", "    net"} + DESIGN);
    m_view.expandAll();
    EXPECT_TRUE(m_view.restore_expandable_state());
    EXPECT_FALSE(m_view.isExpanded(at("net").parent()));
    EXPECT_FALSE(m_view.isExpanded(at("top")));
    EXPECT_TRUE(m_view.isExpanded(at("pin").parent()));
    EXPECT_TRUE(m_view.isExpanded(at("lib")));
    EXPECT_TRUE(m_view.was_item_expanded_previously(at("pin")));

    m_view.save_expandable_state(at("top"), true);
    EXPECT_FALSE(m_view.was_item_expanded_previously(at("lib")));

    QStringListModel flat({"leaf"});
    m_view.setModel(&flat);
    m_view.save_expandable_state(false);
    EXPECT_TRUE(m_view.was_item_expanded_previously(flat.index(0)));
}

TEST_F(TreeView, AFrozenCompanionFollowsOnRequest) {
    for (int row = 0; row < 100; ++row) {
        m_model.item(1)->appendRow(new QStandardItem("filler"));
    }
    VEXQ_FROZEN_TREE_VIEW frozen(&m_view);
    frozen.setModel(&m_model);
    frozen.resize(120, m_view.height());
    show_and_activate(m_window);
    frozen.expand_all();
    EXPECT_FALSE(m_view.isExpanded(at("top")));
    frozen.collapse_all();

    m_view.expand(at("lib"));
    m_view.scrollToBottom();
    m_view.verticalScrollBar()->setValue(40);
    frozen.sync_expanded_state();
    EXPECT_TRUE(frozen.isExpanded(at("lib")));
    EXPECT_FALSE(frozen.isExpanded(at("top")));
    EXPECT_EQ(frozen.verticalScrollBar()->value(), 40);

    QSignalSpy entered(&frozen, &VEXQ_FROZEN_TREE_VIEW::mouse_hover_entered);
    QSignalSpy left(&frozen, &VEXQ_FROZEN_TREE_VIEW::mouse_hover_leave);
    QTest::mouseMove(m_window.windowHandle(), {50, 100});
    QTest::mouseMove(m_window.windowHandle(), {300, 100});
    EXPECT_EQ(entered.size(), 1);
    EXPECT_EQ(left.size(), 1);
}

TEST_F(TreeView, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(m_view.save_column_visibility_to_registry(), "!registry_string.isEmpty()");
    EXPECT_INTERNAL_ERROR(VEXQ_TREE_VIEW().load_column_visibility_from_registry(), "parent_widget != NULL");
    EXPECT_INTERNAL_ERROR(VEXQ_TREE_VIEW().restore_expandable_state(), "view_model != NULL");
    EXPECT_INTERNAL_ERROR(m_view.populate_column_selection_menu(nullptr), "menu != NULL");
    EXPECT_INTERNAL_ERROR(m_view.itemDelegate()->paint(nullptr, {}, at("top")), "tree_view != nullptr");
}

}  // namespace
