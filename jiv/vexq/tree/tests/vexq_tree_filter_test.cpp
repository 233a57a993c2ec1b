#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <random>
#include <vector>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tree/tests/sample_tree.h"
#include "jiv/vexq/tree/vexq_line_edit_filter.h"
#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"
#include "testing/files.h"

namespace {

using namespace brenvox_testing;

class TreeFilter : public GUI_TEST {
protected:
    TreeFilter() { m_proxy.setSourceModel(&m_model); }

    QString kept_by(const QString& keyword, bool filter = true) {
        m_proxy.start_filter(keyword, true, filter);
        return texts_of(m_proxy).join('|');
    }

    QStandardItemModel m_model;
    VEXQ_TREE_FILTER_PROXY_MODEL m_proxy;
};

QStringList random_tree(int rows) {
    constexpr std::string_view ALPHABET = "abcdABxy.+ ";
    std::mt19937 random(4);
    QStringList lines;
    for (int level = 0; lines.size() < rows; level = static_cast<int>(random() % qMin(level + 2, 6))) {
        QString text = "n";
        for (int letter = 0; letter < 7; ++letter) {
            text += ALPHABET[random() % ALPHABET.size()];
        }
        lines << QString(2 * level, ' ') + text + QString::number(lines.size());
    }
    return lines;
}

TEST_F(TreeFilter, KeepsTheSameRowsAsAScriptForEveryKindOfKeyword) {
    const QStringList lines = random_tree(10000);
    fill_tree(m_model, lines);
    for (const char* keyword : {"ABC", "a.c", "^n[xy]+d", "a.c b", "ab*d", "ab+*", "\" ab \"", "\"a.b\""}) {
        const auto expected =
            QString::fromStdString(output_of({"python3", source_file("jiv/vexq/tree/tests/filter_oracle.py"), keyword},
                                             {.input = lines.join('\n').toStdString()}));
        ASSERT_FALSE(expected.isEmpty()) << keyword;
        EXPECT_TRUE(kept_by(keyword) == QString(expected).replace('\n', '|')) << keyword;
    }
}

TEST_F(TreeFilter, OptionsWidenAndNarrowWhatIsKept) {
    fill_tree(m_model, {"top,module", "  u1,AND2", "    pin,input", "other,module"});
    EXPECT_EQ(kept_by("u1"), "top|u1|pin");
    EXPECT_EQ(m_proxy.get_search_result_count(), 1U);
    EXPECT_EQ(kept_by("pin"), "top|u1|pin");  // found from each row above it, and counted once
    EXPECT_EQ(m_proxy.get_search_result_count(), 1U);
    m_proxy.set_include_child(false);
    EXPECT_EQ(kept_by("u1"), "top|u1");
    EXPECT_EQ(kept_by("and2 u1"), "");
    m_proxy.insert_filter_column(0);
    m_proxy.insert_filter_column(1);
    EXPECT_EQ(kept_by("and2 u1"), "top|u1");
    EXPECT_EQ(kept_by("\"u1 and2 \""), "top|u1");
    m_proxy.clear_filter_column_list();
    m_proxy.set_include_invisible_root_child(true);
    EXPECT_EQ(kept_by("and2"), "top|other");
}

TEST_F(TreeFilter, SearchingKeepsEveryRowAndSignalsTellWhatHappened) {
    fill_tree(m_model, {"one", "two"});
    QSignalSpy searched(&m_proxy, &VEXQ_TREE_FILTER_PROXY_MODEL::search_content);
    QSignalSpy done(&m_proxy, &VEXQ_TREE_FILTER_PROXY_MODEL::filter_done);
    QSignalSpy cancelled(&m_proxy, &VEXQ_TREE_FILTER_PROXY_MODEL::filter_cancel);
    EXPECT_EQ(kept_by("o*e", false), "one|two");
    EXPECT_EQ(kept_by("(one"), "");
    EXPECT_EQ(kept_by("  "), "one|two");
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(searched[0][0].toRegularExpression().pattern(), "o.*e");
    EXPECT_EQ(done.size(), 2);
    EXPECT_EQ(cancelled.size(), 1);
}

TEST_F(TreeFilter, TheFieldShowsItsClearButtonBesideTheOptionButtonWhileItHasText) {
    VEXQ_LINE_EDIT_FILTER field;
    show_and_activate(field);
    QToolButton* clear = field.get_clear_button();
    EXPECT_FALSE(clear->isVisible());
    QTest::keyClicks(&field, "abc");
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->geometry().right() + 1, field.get_history_button()->x());
    EXPECT_TRUE(field.rect().contains(field.get_history_button()->geometry()));
    clear->click();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(clear->isVisible());

    field.show_examples();
    const auto* examples = field.findChild<QTextEdit*>("exampleTextEdt");
    ASSERT_TRUE(examples != nullptr && examples->isVisible());
    EXPECT_TRUE(examples->toPlainText().contains("\n\nabc* matches \"abc\" and any characters following it.\n\n"));
}

// After each change of the source, the proxy keeps what a proxy set up afresh on the changed tree keeps.
TEST_F(TreeFilter, AChangeOfTheTreeIsJudgedForItsAncestorsAndDescendants) {
    const QStringList tree = {"top",        "  box", "    needle", "    leaf",   "  crate",   "    bag",
                              "      sock", "other", "  parcel",   "    thread", "  needles", "    pin"};
    struct CHANGE {
        const char* name;
        std::function<void(QStandardItemModel&)> make;
    };
    const auto item = [](QStandardItemModel& model, const char* text) {
        return model.itemFromIndex(index_named(model, text));
    };
    const CHANGE changes[] = {
        {"a shown leaf renamed to miss", [&](auto& model) { item(model, "needle")->setText("hay"); }},
        {"a match added under a hidden row",
         [&](auto& model) { item(model, "sock")->appendRow(new QStandardItem("needle-added")); }},
        {"a hidden leaf renamed to match", [&](auto& model) { item(model, "thread")->setText("needle-thread"); }},
        {"a shown parent renamed to match", [&](auto& model) { item(model, "crate")->setText("needlebox"); }},
        {"the parent of shown children renamed to miss",
         [&](auto& model) { item(model, "needles")->setText("nails"); }},
        {"the only match removed",
         [&](auto& model) {
             QStandardItem* needle = item(model, "needle");
             needle->parent()->removeRow(needle->row());
         }},
        {"a match moved under a hidden row",
         [&](auto& model) {
             QStandardItem* needle = item(model, "needle");
             item(model, "thread")->appendRow(needle->parent()->takeRow(needle->row()));
         }},
        {"a check mark set, which is not searched",
         [&](auto& model) { item(model, "leaf")->setCheckState(Qt::Checked); }},
    };
    for (const CHANGE& change : changes) {
        QStandardItemModel model;
        fill_tree(model, tree);
        VEXQ_TREE_FILTER_PROXY_MODEL proxy;
        proxy.setSourceModel(&model);
        proxy.start_filter("needle", true, true);
        ASSERT_EQ(texts_of(proxy).join('|'), "top|box|needle|other|needles|pin");
        change.make(model);

        VEXQ_TREE_FILTER_PROXY_MODEL fresh;
        fresh.setSourceModel(&model);
        fresh.start_filter("needle", true, true);
        EXPECT_EQ(texts_of(proxy), texts_of(fresh)) << change.name;
    }
}

// The rows that a proxy shows, with their texts in both columns and a mark on each that has rows below it, as a
// view draws an expand arrow.
QStringList shown(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows << QString(parent.isValid() ? "  " : "") + index.data().toString() + '/' +
                    index.siblingAtColumn(1).data().toString() + (model.hasChildren(index) ? "+" : "");
        for (const QString& below : shown(model, index)) {
            rows << "  " + below;
        }
    }
    return rows;
}

// The tree that a user reported: the match moves from below "grass" to another row, a row below the
// hidden "grass" is renamed, or only looked up, and then "grass" itself comes to match.
TEST_F(TreeFilter, ARowThatComesToMatchShowsAllRowsBelowIt) {
    for (const bool renamed_below : {true, false}) {
        QStandardItemModel model;
        fill_tree(model,
                  {"grass", "  grass", "    pin", "      pin", "  hay", "    straw", "      needlebox", "needle tray"});
        VEXQ_TREE_FILTER_PROXY_MODEL proxy;
        proxy.setSourceModel(&model);
        proxy.start_filter("needle", true, true);
        EXPECT_EQ(texts_of(proxy).join('|'), "grass|hay|straw|needlebox|needle tray");
        QStandardItem* straw = model.itemFromIndex(index_named(model, "straw"));
        straw->removeRow(0);
        EXPECT_EQ(texts_of(proxy).join('|'), "needle tray");
        QStandardItem* pin = model.item(0)->child(0)->child(0);
        if (renamed_below) {
            pin->setText("straw");
        } else {
            EXPECT_FALSE(proxy.mapFromSource(pin->child(0)->index()).isValid());
        }
        model.item(0)->setText("needlebox");
        const QString below_pin = renamed_below ? "straw" : "pin";
        EXPECT_EQ(texts_of(proxy).join('|'), "needlebox|grass|" + below_pin + "|pin|hay|straw|needle tray")
            << renamed_below;
        EXPECT_TRUE(proxy.hasChildren(proxy.index(0, 0))) << renamed_below;
    }
}

// Random renames, appends, insertions and removals, with and without the options, sorting and a second searched
// column. After each edit the proxy shows what a proxy set up afresh on the edited tree shows. Some runs look at
// the proxy only now and then, and in between only look up single rows, as an owner that keeps an index does, so
// that edits meet rows that the proxy has not been asked for yet.
TEST_F(TreeFilter, ShowsWhatAFreshProxyShowsAfterEveryEdit) {
    const QStringList words = {"needle", "hay", "straw", "pin", "needlebox", "grass", "tray", "Needles"};
    std::mt19937 random(39);
    const auto any = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    int serial = 0;  // no two texts are equal, so that a sorted tree has one order
    const auto word = [&] { return words[any(words.size())] + QString::number(++serial); };
    const auto any_item = [&](QStandardItemModel& model) {
        QStandardItem* item = model.invisibleRootItem();
        for (int depth = any(5); depth > 0 && item->rowCount() > 0; --depth) {
            item = item->child(any(item->rowCount()));
        }
        return item;
    };
    const auto new_row = [&] {
        QList<QStandardItem*> row{new QStandardItem(word()), new QStandardItem(word())};
        if (any(3) == 0) {
            row.front()->appendRow({new QStandardItem(word()), new QStandardItem(word())});
        }
        return row;
    };
    int differing_runs = 0;
    for (int run = 0; run < 400; ++run) {
        const bool include_child = any(4) != 0;
        const bool include_root = any(4) == 0;
        const bool sorted = any(2) == 0;
        const bool second_column = any(2) == 0;
        const bool every_edit = any(2) == 0;
        const auto set_up = [&](VEXQ_TREE_FILTER_PROXY_MODEL& proxy, QStandardItemModel& model) {
            proxy.set_include_child(include_child);
            proxy.set_include_invisible_root_child(include_root);
            if (second_column) {
                proxy.insert_filter_column(0);
                proxy.insert_filter_column(1);
            }
            proxy.setSourceModel(&model);
            if (sorted) {
                proxy.sort(0);
            }
            proxy.start_filter("needle", true, true);
        };
        QStandardItemModel model;
        for (int row = 0; row < 6; ++row) {
            model.appendRow(new_row());
            for (int child = any(3); child > 0; --child) {
                model.item(row)->appendRow(new_row());
            }
        }
        VEXQ_TREE_FILTER_PROXY_MODEL proxy;
        set_up(proxy, model);
        QStringList edits;
        for (int step = 0; step < 60; ++step) {
            QStandardItem* item = any_item(model);
            const bool root = item == model.invisibleRootItem();
            switch (any(7)) {
                case 0:
                case 1:
                    if (!root) {
                        item->setText(word());
                        edits << "rename to " + item->text();
                    }
                    break;
                case 2:
                    if (!root) {
                        const QModelIndex second = item->index().siblingAtColumn(1);
                        model.setData(second, word());
                        edits << "second column " + second.data().toString() + " of " + item->text();
                    }
                    break;
                case 3:
                    item->appendRow(new_row());
                    edits << "append " + item->child(item->rowCount() - 1)->text() + " to " + item->text();
                    break;
                case 4:
                    item->insertRow(any(item->rowCount() + 1), new_row());
                    edits << "insert below " + item->text();
                    break;
                case 5:
                    if (item->rowCount() > 0) {
                        const int row = any(item->rowCount());
                        edits << "remove " + item->child(row)->text() + " from " + item->text();
                        item->removeRow(row);
                    }
                    break;
                default:
                    if (!root) {
                        proxy.mapFromSource(item->index());
                        edits << "look up " + item->text();
                    }
            }
            if (!every_edit && step % 5 != 4) {
                continue;
            }
            VEXQ_TREE_FILTER_PROXY_MODEL fresh;
            set_up(fresh, model);
            if (shown(proxy) != shown(fresh)) {
                if (++differing_runs <= 2) {  // the first few in full, and how many runs differ at the end
                    ADD_FAILURE() << "run " << run << " (include child " << include_child << ", top-level rows "
                                  << include_root << ", sorted " << sorted << ", second column " << second_column
                                  << "), after:\n  " << edits.join("\n  ").toStdString() << "\nshows\n  "
                                  << shown(proxy).join("\n  ").toStdString() << "\ninstead of\n  "
                                  << shown(fresh).join("\n  ").toStdString();
                }
                break;
            }
        }
    }
    EXPECT_EQ(differing_runs, 0);
}

// A rename deep in a large tree is judged for the rows that the base judges again, each with its ancestors, not
// for the whole tree again. The base alone, filtering recursively, is the measure.
TEST_F(TreeFilter, ARenameJudgesOnlyTheRowsItDecidesFor) {
    struct COUNTING : VEXQ_TREE_FILTER_PROXY_MODEL {
        mutable int judged = 0;
        bool filter_accepts_row_itself(int row, const QModelIndex& parent) const override {
            ++judged;
            return VEXQ_TREE_FILTER_PROXY_MODEL::filter_accepts_row_itself(row, parent);
        }
    };
    struct COUNTING_BASE : QSortFilterProxyModel {
        mutable int judged = 0;
        bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
            ++judged;
            return QSortFilterProxyModel::filterAcceptsRow(row, parent);
        }
    };
    QStringList lines;  // 8 top-level rows, each over 3 levels of 8
    for (int serial = 0; serial < 8 * (1 + 8 + 64 + 512); ++serial) {
        const int place = serial % (1 + 8 + 64 + 512);
        const int level = place == 0 ? 0 : (place - 1) % 73 == 0 ? 1 : ((place - 1) % 73 - 1) % 9 == 0 ? 2 : 3;
        lines << QString(2 * level, ' ') + QString("row%1").arg(serial);
    }
    QStandardItemModel model;
    fill_tree(model, lines);
    COUNTING proxy;
    proxy.setSourceModel(&model);
    proxy.start_filter("row1$", true, true);
    COUNTING_BASE base;
    base.setRecursiveFilteringEnabled(true);
    base.setSourceModel(&model);
    base.setFilterRegularExpression(QRegularExpression("row1$"));
    const QStringList before = texts_of(proxy);
    texts_of(base);
    QStandardItem* leaf = model.item(5)->child(3)->child(2)->child(1);
    for (const QString text : {"row1", "leaf"}) {
        proxy.judged = 0;
        base.judged = 0;
        leaf->setText(text);
        constexpr int LEVELS = 4;
        EXPECT_LE(proxy.judged, LEVELS * base.judged) << text.toStdString();
    }
    EXPECT_EQ(texts_of(proxy), before);
}

// The filter field edits as a plain line edit does under real keys and clicks: its buttons take no input from it.
class FilterFieldOnScreen : public X_GUI_TEST {};

TEST_F(FilterFieldOnScreen, EditsAsAPlainLineEditUnderRealInput) {
    VEXQ_LINE_EDIT_FILTER ours;
    QLineEdit plain;
    for (QLineEdit* field : {static_cast<QLineEdit*>(&ours), &plain}) {
        field->resize(400, field->sizeHint().height());
    }
    const auto word = [](QWidget& widget) {
        const auto& field = static_cast<QLineEdit&>(widget);
        return QPoint(field.fontMetrics().horizontalAdvance("clk_a") + 4, field.height() / 2);  // in "core"
    };
    const std::vector<std::vector<INPUT_STEP>> sequences = {
        {type_text("clk_a core"), press_keys({"Home", "ctrl+Right", "shift+End"}), type_text("x")},
        {type_text("clk_a core"), press_keys({"BackSpace", "ctrl+z", "ctrl+Left", "shift+Home", "Delete"})},
        {type_text("clk_a core"), brenvox_testing::double_click_at(word), type_text("net")},
        {type_text("clk_a core"), brenvox_testing::click_at(word), press_keys({"shift+Right", "shift+Right"}),
         type_text("!")},
    };
    for (std::size_t each = 0; each < sequences.size(); ++each) {
        ours.clear();
        plain.clear();
        const auto [mine, theirs] = m_input.side_by_side(ours, plain, sequences[each]);
        EXPECT_EQ(mine, theirs) << "sequence " << each;
        EXPECT_FALSE(theirs.text.isEmpty()) << "sequence " << each;
    }
}

}  // namespace
