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

// Random renames, additions and removals, the tree walked as an expanded view walks it after some of them only, so
// that changes meet rows the proxy has not been asked for yet.
TEST_F(TreeFilter, KeepsWhatAFreshProxyKeepsThroughRandomChanges) {
    std::mt19937 random(7);
    const auto any_index = [&](const QStandardItemModel& model) {
        QModelIndex index;
        for (int depth = random() % 5; depth >= 0 && model.rowCount(index) > 0; --depth) {
            index = model.index(static_cast<int>(random() % model.rowCount(index)), 0, index);
        }
        return index;
    };
    for (const auto& [include_child, sorted] : {std::pair(true, false), {false, false}, {true, true}}) {
        QStandardItemModel model;
        fill_tree(model, random_tree(300));
        VEXQ_TREE_FILTER_PROXY_MODEL proxy;
        proxy.set_include_child(include_child);
        proxy.setSourceModel(&model);
        if (sorted) {
            proxy.sort(0);
        }
        proxy.start_filter("ab", true, true);
        texts_of(proxy);
        for (int step = 0; step < 300; ++step) {
            const QModelIndex index = any_index(model);
            QStandardItem* item = index.isValid() ? model.itemFromIndex(index) : model.invisibleRootItem();
            const QString text = QString(random() % 3 == 0 ? "ab%1" : "cd%1").arg(step);
            switch (random() % 4) {
                case 0:
                case 1:
                    if (index.isValid()) {
                        item->setText(text);
                    }
                    break;
                case 2:
                    item->insertRow(static_cast<int>(random() % (item->rowCount() + 1)), new QStandardItem(text));
                    break;
                default:
                    if (item->rowCount() > 0) {
                        item->removeRow(static_cast<int>(random() % item->rowCount()));
                    }
            }
            if (step % 3 != 0) {
                continue;
            }
            VEXQ_TREE_FILTER_PROXY_MODEL fresh;
            fresh.set_include_child(include_child);
            fresh.setSourceModel(&model);
            fresh.start_filter("ab", true, true);
            if (sorted) {
                fresh.sort(0);
            }
            ASSERT_EQ(texts_of(proxy), texts_of(fresh))
                << "step " << step << ", include child " << include_child << ", sorted " << sorted;
        }
    }
}

// A rename deep in a large tree is judged for the rows around it, not for the whole tree again.
TEST_F(TreeFilter, ARenameJudgesOnlyTheRowsItDecidesFor) {
    struct COUNTING : VEXQ_TREE_FILTER_PROXY_MODEL {
        mutable int judged = 0;
        bool filter_accepts_row_itself(int row, const QModelIndex& parent) const override {
            ++judged;
            return VEXQ_TREE_FILTER_PROXY_MODEL::filter_accepts_row_itself(row, parent);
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
    const QStringList before = texts_of(proxy);
    QStandardItem* leaf = model.item(5)->child(3)->child(2)->child(1);
    for (const QString text : {"row1", "leaf"}) {
        proxy.judged = 0;
        leaf->setText(text);
        EXPECT_LT(proxy.judged, lines.size() / 4) << text.toStdString();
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
