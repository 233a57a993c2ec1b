#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <random>
#include <vector>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/grid/vexq_grid_table_header_view.h"
#include "jiv/vexq/grid/vexq_grid_table_proxy_model.h"
#include "jiv/vexq/grid/vexq_grid_table_view.h"
#include "jiv/vexq/grid/vexq_table_view.h"
#include "jiv/vexq/tests/awkward_texts.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"

namespace {

using namespace brenvox_testing;

QString tip_at(QWidget* viewport, const QPoint& point) {
    QHelpEvent request(QEvent::ToolTip, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &request);
    return QToolTip::text();
}

// Five columns of 100 pixels under two levels of 20; "Group" spans columns 1 and 2.
class GridTable : public GUI_TEST {
protected:
    GridTable() {
        m_table->setModel(&m_data);
        m_table->resize(800, 300);
        show_and_activate(*m_table);
        m_table->set_grid_header_view(Qt::Horizontal, 2);
        m_header = m_table->grid_header_view(Qt::Horizontal);
        for (int column = 0; column < 5; ++column) {
            m_header->set_column_width(column, 100);
            m_header->set_cell_data(1, column, QString(QChar('A' + column)), Qt::DisplayRole);
        }
        m_header->set_cell_span(0, 1, 1, 2);
        m_header->set_cell_data(0, 1, "Group", Qt::DisplayRole);
    }

    // A tool tip is the application's, and would outlive the test that showed it.
    ~GridTable() override {
        QToolTip::hideText();
        EXPECT_TRUE(process_until([] { return QToolTip::text().isEmpty(); }));
    }

    QSet<int> selected_columns(const QAbstractItemView& view) const {
        QSet<int> columns;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
            columns.insert(index.column());
        }
        return columns;
    }

    void press(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(m_header->viewport(), Qt::LeftButton, modifiers, point);
    }

    QStandardItemModel m_data{3, 5};
    std::unique_ptr<VEXQ_GRID_TABLE_VIEW> m_table = std::make_unique<VEXQ_GRID_TABLE_VIEW>();
    VEXQ_GRID_TABLE_HEADER_VIEW* m_header = nullptr;
};

TEST(GridHeaderModel, KeepsSpansInsideTheModel) {
    VEXQ_GRID_TABLE_HEADER_MODEL model(2, 6);
    const QModelIndex cell = model.index(1, 3);
    EXPECT_TRUE(model.setData(cell, 5, VEXQ_GRID_COLUMN_SPAN_ROLE));
    EXPECT_TRUE(model.setData(cell, 0, VEXQ_GRID_ROW_SPAN_ROLE));
    EXPECT_EQ(cell.data(VEXQ_GRID_COLUMN_SPAN_ROLE), 3);
    EXPECT_FALSE(cell.data(VEXQ_GRID_ROW_SPAN_ROLE).isValid());
    EXPECT_FALSE(model.setData(model.index(2, 0), "outside"));
    EXPECT_INTERNAL_ERROR(model.setData(QStandardItemModel(1, 1).index(0, 0), "foreign"), "item");
}

TEST_F(GridTable, ASpannedCellIsPaintedOverItsColumns) {
    m_header->set_cell_data(0, 1, QColor(Qt::red), Qt::BackgroundRole);
    const auto red_stretch = [this] {
        const QImage picture = m_header->viewport()->grab().toImage();
        QRect red;
        for (int x = 0; x < picture.width(); ++x) {
            if (const QColor colour = picture.pixelColor(x, 2); colour.red() > colour.blue() + 100) {
                red |= QRect(x, 0, 1, 1);
            }
        }
        return red;
    };
    EXPECT_TRUE(m_header->isVisible());
    EXPECT_EQ(m_header->height(), 40);
    EXPECT_NEAR(red_stretch().left(), 100, 1);
    EXPECT_NEAR(red_stretch().width(), 200, 2);
    m_header->resizeSection(2, 160);
    EXPECT_NEAR(red_stretch().width(), 260, 2);

    m_table->setLayoutDirection(Qt::RightToLeft);
    EXPECT_NEAR(red_stretch().left(), m_header->sectionViewportPosition(2), 1);
}

TEST_F(GridTable, PressingACellSelectsTheColumnsUnderIt) {
    press({250, 10});
    EXPECT_EQ(selected_columns(*m_table), (QSet<int>{1, 2}));
    press({450, 30}, Qt::ControlModifier);
    EXPECT_EQ(selected_columns(*m_table), (QSet<int>{1, 2, 4}));
    EXPECT_EQ(selected_columns(*m_header), (QSet<int>{1, 2, 4}));
    EXPECT_EQ(m_header->selectionModel()->selectedIndexes().size(), 6);
    press({0, 10});  // the outer edge of the first section is no handle
    press({299, 10});
    EXPECT_EQ(selected_columns(*m_table), QSet<int>{0});
    EXPECT_EQ(selected_columns(*m_header), QSet<int>{0});
    EXPECT_EQ(m_table->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(GridTable, AVerticalHeaderWorksAlike) {
    EXPECT_EQ(m_table->grid_header_view(Qt::Vertical), nullptr);
    m_table->set_grid_header_view(Qt::Vertical, 2);
    VEXQ_GRID_TABLE_HEADER_VIEW* rows = m_table->grid_header_view(Qt::Vertical);
    rows->set_cell_span(1, 0, INT_MAX, 1);
    rows->set_column_width(0, 90);
    EXPECT_EQ(rows->width(), 150);
    m_table->selectRow(0);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, {80, rows->sectionViewportPosition(2)});
    EXPECT_EQ(m_table->selectionModel()->selectedRows().size(), 2);
    EXPECT_FALSE(m_table->selectionModel()->isRowSelected(0));
}

// The grid header answers clicks as the header it replaced did: with sorting on, a click sorts, whether sorting was
// switched on before or after; a header that the owner had made deaf to clicks stays so.
TEST_F(GridTable, AGridHeaderIsAsClickableAsTheHeaderItReplaces) {
    for (const bool sorting_first : {true, false}) {
        QStandardItemModel data(3, 2);
        for (const auto& [row, text] : {std::pair{0, "b"}, {1, "c"}, {2, "a"}}) {
            data.setItem(row, 0, new QStandardItem(text));
            data.setItem(row, 1, new QStandardItem(QString::number(row)));
        }
        VEXQ_GRID_TABLE_VIEW table;
        table.setModel(&data);
        table.setSortingEnabled(sorting_first);
        table.set_grid_header_view(Qt::Horizontal, 1);
        table.setSortingEnabled(true);
        VEXQ_GRID_TABLE_HEADER_VIEW* header = table.grid_header_view(Qt::Horizontal);
        EXPECT_TRUE(header->sectionsClickable());
        EXPECT_TRUE(header->highlightSections());
        show_and_activate(table);
        table.sortByColumn(1, Qt::DescendingOrder);
        const QPoint middle_of_first(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                                     header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle_of_first);
        EXPECT_EQ(header->sortIndicatorSection(), 0) << sorting_first;
        QStringList column;
        for (int row = 0; row < data.rowCount(); ++row) {
            column << data.item(row, 0)->text();
        }
        EXPECT_EQ(column.join(' '), "a b c") << sorting_first;
    }

    QStandardItemModel data(3, 2);
    VEXQ_GRID_TABLE_VIEW table;
    table.setModel(&data);
    table.horizontalHeader()->setSectionsClickable(false);
    table.set_grid_header_view(Qt::Horizontal, 1);
    EXPECT_FALSE(table.grid_header_view(Qt::Horizontal)->sectionsClickable());
}

// The user sorts by a header click; the model gains a row and the owner installs the grid header again, as it is
// asked to: the table stays sorted as the user chose, and the header keeps what it showed, as a plain table's header
// that is never replaced.
TEST_F(GridTable, InstallingTheHeaderAgainKeepsTheUsersSort) {
    const auto fill = [](QStandardItemModel& data) {
        for (const auto& [first, third] : {std::pair{"b", "20"}, {"c", "3"}, {"a", "100"}}) {
            data.appendRow({new QStandardItem(first), new QStandardItem("-"), new QStandardItem(third)});
        }
    };
    const auto click_heading = [](QHeaderView& header, int section) {
        const QPoint middle(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                            header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, middle);
    };
    const auto third_column = [](const QStandardItemModel& data) {
        QStringList texts;
        for (int row = 0; row < data.rowCount(); ++row) {
            texts << data.item(row, 2)->text();
        }
        return texts.join(' ');
    };
    for (const int clicks : {1, 2}) {
        QStandardItemModel ours_data;
        QStandardItemModel plain_data;
        fill(ours_data);
        fill(plain_data);
        VEXQ_GRID_TABLE_VIEW ours;
        QTableView plain;
        for (QTableView* table : {static_cast<QTableView*>(&ours), &plain}) {
            table->setModel(table == &ours ? &ours_data : &plain_data);
            table->setSortingEnabled(true);
            table->resize(500, 200);
        }
        ours.set_grid_header_view(Qt::Horizontal, 1);
        show_and_activate(ours);
        show_and_activate(plain);
        for (int click = 0; click < clicks; ++click) {
            click_heading(*ours.horizontalHeader(), 2);
            click_heading(*plain.horizontalHeader(), 2);
        }
        ASSERT_EQ(plain.horizontalHeader()->sortIndicatorSection(), 2);
        ASSERT_EQ(third_column(ours_data), third_column(plain_data)) << clicks;

        for (QStandardItemModel* data : {&ours_data, &plain_data}) {
            data->appendRow({new QStandardItem("d"), new QStandardItem("-"), new QStandardItem("7")});
        }
        ours.set_grid_header_view(Qt::Horizontal, 1);
        plain.sortByColumn(2, plain.horizontalHeader()->sortIndicatorOrder());
        const QHeaderView& header = *ours.horizontalHeader();
        EXPECT_EQ(header.sortIndicatorSection(), 2) << clicks;
        EXPECT_EQ(header.sortIndicatorOrder(), plain.horizontalHeader()->sortIndicatorOrder()) << clicks;
        EXPECT_TRUE(header.isSortIndicatorShown() && header.sectionsClickable() && header.highlightSections());
        EXPECT_EQ(third_column(ours_data), third_column(plain_data)) << clicks;
    }
}

// With the pointer and the keyboard, cells and whole columns are selected as in a plain table view; a click on the
// grid header selects the columns under the cell as the plain header selects its column.
class GridTableOnScreen : public X_GUI_TEST {};

TEST_F(GridTableOnScreen, SelectsAsAPlainTableUnderRealInput) {
    QStandardItemModel data(6, 4);
    for (int row = 0; row < data.rowCount(); ++row) {
        for (int column = 0; column < data.columnCount(); ++column) {
            data.setItem(row, column, new QStandardItem(QString("r%1c%2").arg(row).arg(column)));
        }
    }
    const auto make = [&data] {
        auto ours = std::make_unique<VEXQ_GRID_TABLE_VIEW>();
        auto plain = std::make_unique<QTableView>();
        for (QTableView* table : {static_cast<QTableView*>(ours.get()), plain.get()}) {
            table->setModel(&data);
            table->resize(600, 300);
        }
        ours->set_grid_header_view(Qt::Horizontal, 1);
        VEXQ_GRID_TABLE_HEADER_VIEW* grid_header = ours->grid_header_view(Qt::Horizontal);
        for (int column = 0; column < data.columnCount(); ++column) {
            grid_header->set_column_width(column, 100);
            grid_header->set_cell_data(0, column, QString(QChar('A' + column)), Qt::DisplayRole);
            plain->setColumnWidth(column, 100);
        }
        return WIDGET_PAIR{std::move(ours), std::move(plain)};
    };
    const auto cell = [](int row, int column) {
        return [row, column](QWidget& widget) {
            auto& table = static_cast<QTableView&>(widget);
            const QRect rect = table.visualRect(table.model()->index(row, column));
            return table.viewport()->mapTo(&table, rect.center());
        };
    };
    const auto heading = [](int column) {
        return [column](QWidget& widget) {
            const QHeaderView& header = *static_cast<QTableView&>(widget).horizontalHeader();
            const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                                header.height() / 2);
            return header.viewport()->mapTo(&widget, middle);
        };
    };
    INPUT_TRIAL trial{.make = make, .alphabet = {}};
    for (const std::string held : {"", "shift", "ctrl"}) {
        const std::string prefix = held.empty() ? "" : held + "+";
        const auto click = [&](const std::string& name, const POINT_IN& point) {
            trial.alphabet.push_back({prefix + name, held.empty() ? click_at(point) : click_holding({held}, point)});
        };
        for (const auto& [row, column] : {std::pair{0, 0}, {1, 1}, {2, 2}, {4, 3}}) {
            click("click " + std::to_string(row) + ":" + std::to_string(column), cell(row, column));
        }
        for (const int column : {1, 2}) {
            click("click heading " + std::to_string(column), heading(column));
        }
        for (const char* key : {"Up", "Down", "Left", "Right", "Home", "End"}) {
            trial.alphabet.push_back({prefix + key, press_keys({prefix + key})});
        }
    }
    trial.alphabet.push_back({"ctrl+space", press_keys({"ctrl+space"})});
    const std::vector<std::vector<std::string>> kept = {
        {"click 1:1", "shift+Down", "shift+Down", "shift+Right"},
        {"click 0:0", "ctrl+Down", "ctrl+Down", "ctrl+space"},
        {"click 2:2", "shift+Up", "Right", "shift+Left", "shift+Left"},
        {"click heading 2"},
        {"click heading 1", "Down"},
        {"click heading 1", "shift+End"},
        {"shift+click heading 2"},
        {"click heading 1", "ctrl+click heading 1"},
        {"ctrl+click heading 2", "ctrl+space", "ctrl+Down", "shift+click heading 2"},
    };
    for (const auto& actions : kept) {
        const std::optional<DRIFT> drift = m_input.compare(trial, actions);
        EXPECT_FALSE(drift.has_value()) << to_string(*drift);
    }
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 111, 8, 10);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
}

TEST_F(GridTable, HoverAndToolTipsConcernTheWholeSpan) {
    QSignalSpy updated(m_header, &VEXQ_GRID_TABLE_HEADER_VIEW::section_updated);
    for (const QPoint& point : {QPoint(150, 10), QPoint(250, 10), QPoint(250, 30)}) {
        QTest::mouseMove(m_table->windowHandle(), m_header->mapTo(m_table.get(), point));
    }
    QList<QSet<int>> announced;
    for (const QVariantList& arguments : updated) {
        announced.append(arguments[0].value<QSet<int>>());
    }
    EXPECT_EQ(announced, (QList<QSet<int>>{{1, 2}, {1, 2}, {2}}));

    m_header->set_cell_data(0, 1, "Both", Qt::ToolTipRole);
    EXPECT_EQ(tip_at(m_header->viewport(), {250, 10}), "Both");
}

TEST_F(GridTable, FindsCellsAndFlattensTheirTexts) {
    EXPECT_EQ(m_header->indexAt({250, 20}), m_header->model()->index(0, 2));
    EXPECT_EQ(m_header->indexAt({250, 21}), m_header->model()->index(1, 2));
    EXPECT_FALSE(m_header->indexAt({600, 10}).isValid());

    m_header->set_cell_span(0, 4, 2, 1);
    m_header->set_cell_data(0, 4, "Tall", Qt::DisplayRole);
    EXPECT_EQ(m_header->get_flattened_headers(true).join('|'), "A|Group B|Group C|D|Tall");
    EXPECT_EQ(m_header->get_flattened_headers(false).join('|'), "A|B Group|C Group|D|Tall");
}

TEST_F(GridTable, FittingSpreadsTheMissingWidthOverTheSpan) {
    const QString text(30, 'W');
    QFont bold = m_header->font();
    bold.setBold(true);
    const int missing = QFontMetrics(bold).horizontalAdvance(text) - 200;
    m_header->set_cell_data(0, 1, text, Qt::DisplayRole);
    m_header->set_cell_data(1, 0, "three\nshort\nlines", Qt::DisplayRole);
    m_header->save_as_default_size();
    m_header->resize_sections_to_contents();
    EXPECT_EQ(m_header->sectionSize(1), m_header->sectionSize(2));
    EXPECT_NEAR(m_header->sectionSize(1), 100 + missing / 2.0, 5);
    EXPECT_EQ(m_header->sectionSize(3), 100);
    EXPECT_GE(m_header->height(), 20 + 3 * QFontMetrics(bold).height());

    m_header->resize_sections_to_default();
    EXPECT_EQ(m_header->span_size(m_header->model()->index(0, 1)), QSize(200, 20));
    EXPECT_GT(m_header->sectionSize(1), 100);
}

TEST_F(GridTable, ALaterModelIsNeitherWrittenToNorDeleted) {
    QStandardItemModel later(3, 7);
    QSignalSpy written(&later, &QAbstractItemModel::dataChanged);
    QItemSelectionModel* old_selection = m_table->selectionModel();
    m_table->setModel(&later);
    m_header->set_cell_data(0, 0, "Title", Qt::DisplayRole);
    m_header->resizeSection(0, 50);
    press({150, 10});
    old_selection->select(m_data.index(0, 4), QItemSelectionModel::Select);
    EXPECT_EQ(selected_columns(*m_table), (QSet<int>{1, 2}));
    m_table->grab();
    m_table.reset();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(later.columnCount(), 7);
}

TEST_F(GridTable, TheProxySortsNumbersByValueAndNumbersRowsAsTheyStand) {
    QStandardItemModel data;
    for (const char* text : {"10", "Beta", "9", "alpha", "100"}) {
        data.appendRow(new QStandardItem(text));
    }
    VEXQ_GRID_TABLE_PROXY_MODEL proxy;
    proxy.setSourceModel(&data);
    QAbstractItemModel& sorted = proxy;
    sorted.sort(0);
    QString rows;
    for (int row = 0; row < sorted.rowCount(); ++row) {
        rows += sorted.headerData(row, Qt::Vertical).toString() + ':' + sorted.index(row, 0).data().toString() + ' ';
    }
    EXPECT_EQ(rows, "1:alpha 2:Beta 3:9 4:10 5:100 ");
}

// The rule of the sorting proxy, applied to each pair as it is compared.
struct PAIRWISE_PROXY : QSortFilterProxyModel {
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return vexq_string_cmp(left.data().toString().toLower(), right.data().toString().toLower()) < 0;
    }
};

TEST_F(GridTable, TheProxyOrdersRowsAsTheRuleDoesForEachPair) {
    QStandardItemModel data;
    std::mt19937 random(3);
    QStringList texts = awkward_texts() + awkward_texts();  // ties, which keep their order
    texts << "ABC"
          << "File9"
          << "1E3"
          << "Nan";
    std::shuffle(texts.begin(), texts.end(), random);
    for (int row = 0; row < texts.size(); ++row) {
        data.appendRow({new QStandardItem(texts[row]), new QStandardItem(QString::number(row))});
    }
    VEXQ_GRID_TABLE_PROXY_MODEL proxy;
    PAIRWISE_PROXY pairwise;
    proxy.setSourceModel(&data);
    pairwise.setSourceModel(&data);
    const auto rows = [](const QAbstractItemModel& model) {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows << model.index(row, 0).data().toString() + '#' + model.index(row, 1).data().toString();
        }
        return rows;
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        static_cast<QAbstractItemModel&>(proxy).sort(0, order);
        pairwise.sort(0, order);
        EXPECT_EQ(rows(proxy), rows(pairwise)) << order;
    }
    data.item(5)->setText("-7");  // each proxy puts the row back in place by itself
    data.item(9)->setText("file7");
    EXPECT_EQ(rows(proxy), rows(pairwise));
}

TEST_F(GridTable, ThePlainTableShowsOnlyToolTipsThatCellsHave) {
    m_data.setItem(0, 0, new QStandardItem("a text that is far too long for its cell"));
    m_data.setItem(0, 1, new QStandardItem("b"));
    m_data.item(0, 1)->setToolTip("About b");
    VEXQ_TABLE_VIEW table;
    table.setModel(&m_data);
    show_and_activate(table);
    EXPECT_EQ(tip_at(table.viewport(), table.visualRect(m_data.index(0, 0)).center()), "");
    EXPECT_EQ(tip_at(table.viewport(), table.visualRect(m_data.index(0, 1)).center()), "About b");
    tip_at(table.viewport(), {5, table.viewport()->height() - 1});
    EXPECT_TRUE(process_until([] { return !QToolTip::isVisible(); }));
}

}  // namespace
