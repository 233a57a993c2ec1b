#include <gmock/gmock.h>

#include <unistd.h>
#include <QDataStream>
#include <QDateTime>
#include <QKeySequence>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSettings>
#include <QSize>
#include <QSizeF>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <list>
#include <map>
#include <optional>
#include <sstream>

#include "jiv/rizi/rizi_registry.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_tcl.h"
#include "jiv/rizi/tests/rizi_settings_test.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "testing/store_faults.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;
using KEY = RIZI_REGISTRY_KEY;
using ytcl_testing::error_of;
using ytcl_testing::eval;
using RiziKey = RIZI_SETTINGS_TEST;
using RiziSave = RIZI_SETTINGS_TEST;
using RiziMigration = RIZI_SETTINGS_TEST;
using RiziTcl = RIZI_SETTINGS_TEST;

// Each value by its type's name and its stored form: QVariant's own comparison converts, so that the number 42 would
// equal the text "42".
using RIZI_VALUES_READ = std::map<std::string, std::string>;

std::string settings_file() {
    return std::getenv("HOME") + std::string("/brenvox2.zreg");
}

// The file as Python reads it: "group\name=value" for every entry, sorted.
std::string entries() {
    const char* script = R"(
import configparser, sys
file = configparser.RawConfigParser()
file.optionxform = str
file.read(sys.argv[1])
print(*sorted(f"{group}\\{name}={value}" for group in file for name, value in file[group].items()), end=""))";
    return output_of({"python3", "-c", script, settings_file()});
}

TEST_F(RiziKey, EachConstructorFindsItsGroup) {
    KEY(KEY::NO_MAIN_KEY).set_value("root/a", 1);
    KEY(KEY::NO_SUB_KEY, "22.1").set_value("b", 2);
    KEY(KEY(KEY::LIST_CONTROLS), "Inner").set_yes("c");
    KEY("Own").set_no("d");
    EXPECT_EQ(entries(),
              R"(22.1_veldan\b=2 23.4_veldan\List_Control_Widths\Inner\c=Yes 23.4_veldan\Own\d=No root\a=1)");
    EXPECT_INTERNAL_ERROR(KEY(KEY::SUB_KEY(69)), "key >= SUB_KEY_BEGIN() && key < SUB_KEY_END()");

    int count = 0;
    for (auto key = KEY::SUB_KEY_BEGIN(); key != KEY::SUB_KEY_END(); ++key) {
        EXPECT_EQ(*key, count++);
    }
    EXPECT_EQ(count, 69);
}

TEST_F(RiziKey, ValuesOfProcessesThatWriteAtOnceAllArrive) {
    const QVariantList samples{QByteArray("\0\xFF,", 3), "a, \"b\"", QString("größe"), QStringList{"x", "y"}};
    std::list<CHILD_PROCESS> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&] {
            KEY key(KEY::SETUP);
            key.set_value(QString::number(i), samples[i % 4]);
            std::_Exit(key.sync() ? 0 : 1);
        });
    }
    for (CHILD_PROCESS& writer : writers) {
        ASSERT_EQ(writer.wait().exit_code, 0);
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(KEY(KEY::SETUP).value(QString::number(i)), samples[i % 4]);
    }
}

TEST_F(RiziKey, FindsOnlyItsOwnValuesAndClearsOnlyItsOwnGroup) {
    KEY(KEY::SETUP).set_yes("kept");
    KEY key(KEY::GENERAL);
    key.setValue("a/b", "yES");
    QVariant value = 7;
    EXPECT_FALSE(key.get_value("a/b", &value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(key.get_last_error(), KEY::VALUE_NOT_FOUND);
    EXPECT_TRUE(KEY(key, "a").is_yes("b"));

    EXPECT_EQ(key.copy("a", "a/inner"), 1);
    EXPECT_EQ(key.copy("a", "a/inner"), 2);
    key.clear_registry_key();
    EXPECT_EQ(KEY(KEY::NO_SUB_KEY).allKeys(), QStringList("Setup/kept"));
}

// Slashes at either end of a name, and runs of them, as QSettings takes them: "/Width" is the value Width of the
// group, "a//b" the value b of its group a. What is written under a name is read back under it, as QSettings does.
TEST_F(RiziKey, NamesWithStraySlashesReadBackAsQSettingsReadsThem) {
    static int trial = 0;
    for (const QString name : {"/Width", "Width/", "//Width//", "a//b", "/a/b/", "a/b", "a///b//c/", "//a/b//c"}) {
        const QString reference_file = QString("reference_%1.ini").arg(trial++);
        QSettings reference(reference_file, QSettings::IniFormat);
        reference.setValue(name, "v");
        const bool is_direct = reference.childKeys().size() == 1;
        ASSERT_EQ(reference.value(name), "v");

        KEY(KEY::GENERAL).clear_registry_key();
        KEY(KEY::GENERAL).set_value(name, "v");
        KEY key(KEY::GENERAL);
        EXPECT_EQ(key.value(name), "v") << qPrintable(name);
        QVariant read;
        EXPECT_EQ(key.get_value(name, &read), is_direct) << qPrintable(name);
        EXPECT_EQ(read, is_direct ? QVariant("v") : QVariant()) << qPrintable(name);
        EXPECT_EQ(key.childKeys(), reference.childKeys()) << qPrintable(name);
        EXPECT_EQ(key.childGroups(), reference.childGroups()) << qPrintable(name);
    }
}

TEST_F(RiziKey, ADamagedFileIsSavedBeforeItIsRewritten) {
    write_file(settings_file() + ".corrupt", "older");
    for (const std::string damaged : {"[23.4_veldan]\na=1\n[broken\n", "[23.4_veldan]\na=1\nno equals sign\n"}) {
        write_file(settings_file(), damaged);
        KEY(KEY::NO_SUB_KEY).set_value("b", 2);
        EXPECT_EQ(read_file(settings_file() + ".corrupt"), damaged);
        EXPECT_EQ(entries(), R"(23.4_veldan\a=1 23.4_veldan\b=2)");
    }
}

// Every value of a file as a QSettings of its own reads it. The copy has a name of its own, since QSettings keeps what
// it has read of a file for the rest of the process.
std::string stored_form(const QVariant& value) {
    QByteArray form;
    QDataStream stream(&form, QIODevice::WriteOnly);
    stream << value;
    return std::to_string(value.userType()) + ' ' + form.toHex().toStdString();
}

std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    std::ranges::sort(lines);
    return lines;
}

RIZI_VALUES_READ read_back(const std::string& file) {
    static int copies = 0;
    const std::string copy = "read_back_" + std::to_string(copies++) + ".ini";
    write_file(copy, read_file(file));
    QSettings settings(QString::fromStdString(copy), QSettings::IniFormat);
    RIZI_VALUES_READ values;
    for (const QString& name : settings.allKeys()) {
        values.emplace(name.toStdString(), stored_form(settings.value(name)));
    }
    EXPECT_EQ(settings.status(), QSettings::NoError);
    return values;
}

TEST_F(RiziKey, StoresEveryKindOfValueAsQSettingsWouldReadIt) {
    const std::vector<std::pair<QString, QVariant>> values = {
        {"bytes", QByteArray("\0\xFF,a\x7F", 5)},
        {"blanks", QString("  both ends ")},
        {"separators", QString("a;b,c=d")},
        {"escapes", QString("quote\" back\\ line\nfeed\ttab\r\a\b\f\v\x01"
                            "1f")},
        {"unicode", QString::fromUtf8("größe € \xF0\x9F\x99\x82 e")},
        {"at", QString("@Variant(not one)")},
        {"null", QString(QChar(0)) + "9a"},
        {"empty", QString()},
        {"number", 42},
        {"fraction", -1.25},
        {"single", 0.1F},
        {"wide", qint64{-1} << 62},
        {"unsigned", ~quint64{0}},
        {"count", 4'000'000'000U},
        {"table", QVariantMap{{"k", 1}, {"\xFF", QByteArray("\0", 1)}}},
        {"flag", true},
        {"no_items", QStringList{}},
        {"one_item", QStringList{"x"}},
        {"items", QStringList{"a", " b", "c,d", "@e"}},
        {"mixed", QVariantList{1, "a", QByteArray("b")}},
        {"rect", QRect(1, -2, 3, 4)},
        {"size", QSize(5, 6)},
        {"point", QPoint(-7, 8)},
        {"shortcut", QKeySequence("Ctrl+Shift+S")},
        {"others", QVariantList{QPointF(0.5, 1), QSizeF(2, 3.5), QRectF(0, 1, 2, 3), QUrl("x:/y"), QChar(0x20AC)}},
        {"time", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {"offset_time", QDateTime(QDate(2024, 7, 1), QTime(10, 30, 15, 250), Qt::OffsetFromUTC, 7200)},
        {"zoned_time", QDateTime(QDate(2024, 7, 1), QTime(10, 30), QTimeZone("America/New_York"))},
        {"local_time", QDateTime(QDate(2024, 7, 1), QTime(10, 30), Qt::LocalTime)},
        {"times", QVariantList{QDateTime(QDate(2001, 1, 2), QTime(3, 4), Qt::OffsetFromUTC, -3600), 1}},
        {"invalid", QVariant()},
        {"name with blanks %;=/ö€", QString("v")},
        {"General/x", 1},
        {"%General/w", 4},
        {"a\\b/c", 5},
    };
    {
        KEY ours(KEY::NO_MAIN_KEY);
        QSettings theirs("theirs.ini", QSettings::IniFormat);
        for (const auto& [name, value] : values) {
            ours.setValue(name, value);
            theirs.setValue(name, value);
        }
    }
    RIZI_VALUES_READ expected = read_back("theirs.ini");
    EXPECT_EQ(expected.size(), values.size());
    EXPECT_EQ(read_back(settings_file()), expected);
    // Also in the very form that QSettings gives each type.
    EXPECT_EQ(sorted_lines(read_file(settings_file())), sorted_lines(read_file("theirs.ini")));

    // QSettings would read these back as "General", whatever their case was.
    KEY(KEY::NO_MAIN_KEY).setValue("general/y", 2);
    KEY(KEY::NO_MAIN_KEY).setValue("GENERAL/z", 3);
    expected.emplace("general/y", stored_form(QString("2")));
    expected.emplace("GENERAL/z", stored_form(QString("3")));
    EXPECT_EQ(read_back(settings_file()), expected);
}

// What another program wrote with QSettings, in every type that it stores, and by hand.
TEST_F(RiziKey, ValuesThatASaveDoesNotChangeKeepTheirText) {
    const std::vector<std::pair<QString, QVariant>> values = {
        {"General/utc", QDateTime(QDate(2024, 7, 1), QTime(8, 30), Qt::UTC)},
        {"General/offset", QDateTime(QDate(2024, 7, 1), QTime(10, 30, 15, 250), Qt::OffsetFromUTC, 7200)},
        {"General/zoned", QDateTime(QDate(2024, 7, 1), QTime(10, 30), QTimeZone("America/New_York"))},
        {"General/local", QDateTime(QDate(2024, 7, 1), QTime(10, 30), Qt::LocalTime)},
        {"General/date", QDate(2024, 2, 29)},
        {"General/clock", QTime(1, 2, 3, 4)},
        {"General/bytes", QByteArray("\0\xFF\n,a", 5)},
        {"General/point", QPoint(-7, 8)},
        {"General/size", QSize(5, 6)},
        {"General/rect", QRect(1, -2, 3, 4)},
        {"General/texts", QStringList{"a", " b", "c,d"}},
        {"General/list", QVariantList{1, "a", QPointF(0.5, 1)}},
        {"General/map", QVariantMap{{"k", 1}, {"t", QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)}}},
        {"General/deeper/text", QString("x;y")},
        {"top", 1.5},
    };
    {
        QSettings theirs(QString::fromStdString(settings_file()), QSettings::IniFormat);
        for (const auto& [name, value] : values) {
            theirs.setValue(name, value);
        }
    }
    // Forms that QSettings reads but would not write: a quoted value goes on over the line end, and a second section
    // of the group of values named "General/...".
    write_file(settings_file(), read_file(settings_file()) +
                                    "[Hand]\nspaced =  7 ; note\nold=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n"
                                    "quoted=\"two\nlines\"\n[%General]\nhand =  3\n");
    const std::string before = read_file(settings_file());
    const RIZI_VALUES_READ read_before = read_back(settings_file());

    {
        KEY key(KEY::NO_MAIN_KEY);
        for (const auto& [name, value] : values) {
            EXPECT_EQ(stored_form(key.value(name)), read_before.at(name.toStdString())) << name.toStdString();
        }
        key.setValue("General/added", 2);
        key.setValue("top", 2.5);
    }
    const std::string after = read_file(settings_file());
    for (const std::string& line : sorted_lines(before)) {
        if (line != "top=1.5" && !line.starts_with("spaced") && !line.starts_with("hand") &&
            !line.starts_with("quoted") && line != "lines\"") {
            EXPECT_THAT(after, HasSubstr(line + '\n'));
        }
    }
    EXPECT_THAT(after, HasSubstr("\nspaced=  7 ; note\n"));  // the name in the usual spelling, the value as it was
    EXPECT_THAT(after, HasSubstr("\nhand=  3\n"));
    RIZI_VALUES_READ expected = read_before;
    expected["General/added"] = stored_form(QString("2"));
    expected["top"] = stored_form(QString("2.5"));
    EXPECT_EQ(read_back(settings_file()), expected);
}

// A line that the reader would join to the next one once a line follows it is written anew, never kept: a save puts
// the values that it adds after it.
TEST_F(RiziKey, AValueThatWouldGoOnOverTheNextLineIsWrittenAnew) {
    for (const std::string ending : {"a=\"open", "a=end\\", "a=\"over\nlines\""}) {
        write_file(settings_file(), "[Hand]\n" + ending);
        const RIZI_VALUES_READ before = read_back(settings_file());
        KEY(KEY::NO_MAIN_KEY).setValue("Hand/b", 2);
        RIZI_VALUES_READ expected = before;
        expected["Hand/b"] = stored_form(QString("2"));
        EXPECT_EQ(read_back(settings_file()), expected) << ending;
    }
}

TEST_F(RiziSave, AFullDiskLeavesTheOldFileAndIsReported) {
    for (const uint64_t room : {100, 1000}) {
        write_file(settings_file(), "");
        for (int i = 0; i < 12; ++i) {
            KEY(KEY::GENERAL).set_value(QString("value_%1").arg(i), QString(100, QChar('a' + i)));
        }
        const std::string before = read_file(settings_file());
        ASSERT_GT(before.size(), 1400U);
        {
            KEY key(KEY::GENERAL);
            key.set_value("value_0", QString(120, 'z'));
            {
                const FULL_DISK disk(room);
                EXPECT_FALSE(key.sync());
                EXPECT_EQ(key.get_last_error(), KEY::SAVE_FAILED);
                KEY dropped(KEY::GENERAL);
                dropped.set_value("value_1", "later");
            }
            EXPECT_EQ(read_file(settings_file()), before);
            EXPECT_THAT(list_directory(std::getenv("HOME")), testing::ElementsAre("brenvox2.zreg"));
            EXPECT_EQ(key.value("value_0"), QString(120, 'z'));
            EXPECT_TRUE(key.sync());
            EXPECT_EQ(key.get_last_error(), KEY::NO_REGISTRY_ERROR);
        }
        EXPECT_EQ(KEY(KEY::GENERAL).value("value_0"), QString(120, 'z'));
        EXPECT_EQ(KEY(KEY::GENERAL).value("value_1"), "later");  // the second key's change went with the first
        EXPECT_EQ(KEY(KEY::GENERAL).value("value_11"), QString(100, 'l'));
    }
}

TEST_F(RiziSave, LocksLeftByAKilledSaverHoldNobodyUp) {
    KEY(KEY::GENERAL).set_value("a", 1);
    write_file(settings_file() + ".lock", "");
    write_file(settings_file() + ".mtx.flock", "");
    const CHILD_RESULT next = run_forked(
        [] {
            KEY key(KEY::GENERAL);
            key.set_value("b", key.value("a"));
        },
        {.time_limit = std::chrono::seconds(5)});
    EXPECT_FALSE(next.timed_out);
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_EQ(entries(), R"(23.4_veldan\General\a=1 23.4_veldan\General\b=1)");
}

TEST_F(RiziSave, AKilledProcessLeavesNoTemporaryFile) {
    const std::string temporary_directory = std::getenv("TMPDIR");
    // This process keeps its own until it ends, once a test in regression-test mode has needed it.
    const std::vector<std::string> before = list_directory(temporary_directory);
    CHILD_PROCESS user([] {
        KEY(KEY::GENERAL).set_value("a", 1);
        std::printf("ready\n");
        std::fflush(stdout);
        pause();
    });
    ASSERT_TRUE(user.wait_for_output("ready"));
    user.send_signal(SIGKILL);
    EXPECT_EQ(user.wait().exit_code, 128 + SIGKILL);
    EXPECT_EQ(list_directory(temporary_directory), before);
}

// Twelve values of 100 letters each, all saved by one key.
bool save_all(QChar letter) {
    KEY key(KEY::GENERAL);
    for (int i = 0; i < 12; ++i) {
        key.set_value(QString("value_%1").arg(i), QString(100, letter));
    }
    return key.sync();
}

// The twelve values as a new key finds them.
std::string all_values() {
    const KEY key(KEY::GENERAL);
    std::string values;
    for (int i = 0; i < 12; ++i) {
        values += key.value(QString("value_%1").arg(i)).toString().toStdString() + ' ';
    }
    return values;
}

TEST_F(RiziSave, AKilledSaverLeavesTheOldOrTheNewFile) {
    const KILL_UNDER_TEST settings{
        .put_old = [] { ASSERT_TRUE(save_all('a')); },
        .save = [](bool next) { (void)save_all(next ? 'b' : 'a'); },
        .read = all_values,
        .directory = std::getenv("HOME"),
        .is_work_file = [](const std::string& name) { return name.ends_with(".tmp"); },
        // Saves take a lock: one that a killed saver held must hold nobody up.
        .save_after_reading = [] { return save_all('a'); },
    };
    const STORE_FIGURES figures = kill_saves(settings, 100, std::chrono::seconds(5));
    std::printf("%s\n", figures.summary("settings killed").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// Makes each file call of one save fail in turn, with each error: the save must say that it failed and leave the old
// file as it was, or succeed; either way nothing but the file itself may be left.
TEST_F(RiziSave, AFaultAtAnyStepOfASaveLeavesTheOldFile) {
    // Kept past the save, since its destruction would save once more what the save could not.
    std::optional<KEY> key;
    const SAVE_UNDER_TEST settings{
        .put_old = [] { write_file(settings_file(), "[23.4_veldan]\nGeneral\\a=old\n"); },
        .save =
            [&] {
                key.emplace(KEY::GENERAL);
                key->set_value("a", QString(5000, 'n'));
                key->set_value("b", "new");
                return key->sync();
            },
        .read = [] { return read_file(settings_file()); },
        .directory = std::getenv("HOME"),
    };
    const STORE_FIGURES figures = walk_faults(settings, {EIO, ENOSPC});
    std::printf("%s\n", figures.summary("settings").c_str());
    EXPECT_GE(figures.cases, 2 * 5);  // at least the lock, the open, a write, the sync and the rename, for each error
    EXPECT_EQ(figures.survived, figures.cases);
}

TEST_F(RiziKey, RegressionTestsLeaveTheHomeDirectoryAlone) {
    tst_set_regtest_mode(true);
    KEY(KEY::SETUP).set_yes("a");
    EXPECT_TRUE(KEY(KEY::SETUP).is_yes("a"));
    EXPECT_FALSE(file_exists(settings_file()));
}

TEST_F(RiziMigration, BringsEveryKindOfFileToTheCurrentFormatOnce) {
    const std::string marked = R"(23.4_veldan\Registry_version=27)";
    const std::pair<const char*, std::string> cases[] = {
        {"", marked},
        {"[23.4_veldan]\na=1\n", marked},
        {"[23.4_veldan]\nRegistry_version=26\na=1\n", marked},
        {"[23.4_veldan]\nRegistry_version=28\na=1\n", marked + R"( 23.4_veldan\a=1)"},
        {"[23.3_veldan]\n[23.2_veldan]\na=2\nGeneral\\Show_welcome_screen=No\n[23.1_veldan]\nb=1\n",
         R"(23.1_veldan\b=1 23.2_veldan\General\Show_welcome_screen=No 23.2_veldan\a=2 )" + marked +
             R"( 23.4_veldan\a=2)"},
    };
    for (const auto& [before, after] : cases) {
        write_file(settings_file(), before);
        for (int run = 0; run < 2; ++run) {
            run_forked(RIZI_REGISTRY::migrate_registry_settings);
            EXPECT_EQ(entries(), after) << before;
        }
    }
}

// The switch is read once, at the first version group that a process names.
TEST_F(RiziMigration, KeepsSeparate64BitSettingsApart) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("separate_settings_for_64_bit");
    write_file(settings_file(), "[23.3_veldan]\na=1\n[23.2_64-Bit_veldan]\na=2\n");
    RIZI_REGISTRY::migrate_registry_settings();
    EXPECT_EQ(KEY(KEY::NO_SUB_KEY).value("a"), "2");
    RIZI_REGISTRY::delete_current_settings();
    EXPECT_EQ(entries(), R"(23.2_64-Bit_veldan\a=2 23.3_veldan\a=1 23.4_64-Bit_veldan\Registry_version=27)");
}

TEST_F(RiziTcl, ScriptsCreateReadListAndClear) {
    eval("package require ::brenvox::gui_settings");
    eval("rizi_create_registry -key Width -value größe Layout; rizi_create_registry -key {a/b c} -value 1 Layout");
    EXPECT_EQ(error_of("rizi_clear_registry /"), "ERROR: The registry type cannot be empty.\n");
    EXPECT_EQ(error_of("rizi_create_registry -key // -value 1 Layout"), "ERROR: The key cannot be empty.\n");
    EXPECT_EQ(eval("rizi_read_registry -key Width Layout"), "größe");
    EXPECT_EQ(eval("rizi_get_all_keys Layout"), "Width {a/b c}");
    // A backslash would separate groups in a file that another program reads, so no value of that name could be found.
    EXPECT_EQ(error_of("rizi_create_registry -key {a\\b} -value 120 Layout"),
              "ERROR: The key a\\b cannot hold a backslash.\n");
    EXPECT_EQ(eval("rizi_get_all_keys Layout"), "Width {a/b c}");
    EXPECT_EQ(eval("rizi_clear_registry Layout; rizi_read_registry -key Width Layout"), "");
    // A script reads what it wrote under a name whatever its slashes, and a value inside a group under its path.
    for (const char* name : {"/Width", "Width/", "//Width", "a//b", "/a/b/", "a/b"}) {
        const std::string key = std::string("-key ") + name + " Layout";
        eval("rizi_clear_registry Layout; rizi_create_registry -value v " + key);
        EXPECT_EQ(eval("rizi_read_registry " + key), "v") << name;
        EXPECT_EQ(eval("rizi_get_all_keys Layout"),
                  std::string_view(name).find("Width") != std::string_view::npos ? "Width" : "a/b")
            << name;
    }

    rizi_gui_settings_unregister_tcl();
    EXPECT_EQ(eval("info commands rizi_*"), "");
    // The unregistration recorded where the package comes from, so that it can be loaded again, as it is here for
    // the tests that follow.
    EXPECT_EQ(ytcl_package_require(nullptr, "gui_settings", nullptr, true, true), TCL_OK);
    EXPECT_EQ(eval("info commands rizi_read_registry"), "rizi_read_registry");
}

TEST_F(RiziTcl, SaysWhenAValueCouldNotBeSaved) {
    eval("package require ::brenvox::gui_settings");
    eval("rizi_create_registry -key Width -value 1 Layout; rizi_create_registry -key Height -value 1 Other");
    const std::string before = read_file(settings_file());
    const FULL_DISK disk(10);
    EXPECT_EQ(error_of("rizi_create_registry -key Width -value 2 Layout"),
              "ERROR: The settings could not be saved to " + settings_file() + ".\n");
    EXPECT_EQ(error_of("rizi_clear_registry Layout"),
              "ERROR: The settings could not be saved to " + settings_file() + ".\n");
    EXPECT_EQ(read_file(settings_file()), before);
}

TEST_F(RiziTcl, TellsTheStoredAppearance) {
    rizi_gui_settings_register_tcl();
    EXPECT_EQ(error_of("gui_settings::get_value colour"), "ERROR: The specified key colour is unknown.\n");
    KEY(KEY::VEXQ).set_value("VEXQ_GUI_FONT", "1 A B 9, F");
    EXPECT_EQ(error_of("gui_settings::get_value system_font"),
              "ERROR: The specified key system_font does not exist.\n");

    KEY(KEY::VEXQ).set_value("VEXQ_GUI_FONT", "1 A B 9 1 0 0 0 0 5, Some Family ");
    KEY(KEY::VEXQ).set_value("VEXQ_GENERAL_BACKGROUND_COLOR", "1 2 3");
    EXPECT_EQ(eval("gui_settings::get_value system_font"), "bold 9pt \"Some Family\"");
    EXPECT_EQ(eval("gui_settings::get_value background_color"), "1 2 3");
}

}  // namespace
