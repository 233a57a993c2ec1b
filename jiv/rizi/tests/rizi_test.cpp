#include <gmock/gmock.h>

#include <unistd.h>
#include <QDataStream>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QVariant>

#include <csignal>
#include <cstdio>
#include <list>
#include <map>
#include <random>
#include <thread>

#include "jiv/rizi/rizi_registry.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_tcl.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/osi/osi_fault_injection.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace brenvox_testing;
using KEY = RIZI_REGISTRY_KEY;
using ytcl_testing::error_of;
using ytcl_testing::eval;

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

TEST(RiziKey, EachConstructorFindsItsGroup) {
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

TEST(RiziKey, ValuesOfProcessesThatWriteAtOnceAllArrive) {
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

TEST(RiziKey, FindsOnlyItsOwnValuesAndClearsOnlyItsOwnGroup) {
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

TEST(RiziKey, ADamagedFileIsSavedBeforeItIsRewritten) {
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

TEST(RiziKey, StoresEveryKindOfValueAsQSettingsWouldReadIt) {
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
        {"time", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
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

    // QSettings would read these back as "General", whatever their case was.
    KEY(KEY::NO_MAIN_KEY).setValue("general/y", 2);
    KEY(KEY::NO_MAIN_KEY).setValue("GENERAL/z", 3);
    expected.emplace("general/y", stored_form(QString("2")));
    expected.emplace("GENERAL/z", stored_form(QString("3")));
    EXPECT_EQ(read_back(settings_file()), expected);
}

TEST(RiziSave, AFullDiskLeavesTheOldFileAndIsReported) {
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

TEST(RiziSave, LocksLeftByAKilledSaverHoldNobodyUp) {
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

TEST(RiziSave, AKilledProcessLeavesNoTemporaryFile) {
    const std::string temporary_directory = std::getenv("TMPDIR");
    CHILD_PROCESS user([] {
        KEY(KEY::GENERAL).set_value("a", 1);
        std::printf("ready\n");
        std::fflush(stdout);
        pause();
    });
    ASSERT_TRUE(user.wait_for_output("ready"));
    user.send_signal(SIGKILL);
    EXPECT_EQ(user.wait().exit_code, 128 + SIGKILL);
    EXPECT_THAT(list_directory(temporary_directory), testing::Not(testing::Contains(testing::StartsWith("RIZ"))));
}

// Whether all twelve values are one writer's: the same letter throughout.
bool is_whole(const KEY& key) {
    const QString first = key.value("value_0").toString();
    for (int i = 0; i < 12; ++i) {
        if (key.value(QString("value_%1").arg(i)).toString() != first || first.size() != 100) {
            return false;
        }
    }
    return true;
}

TEST(RiziSave, AKilledSaverLeavesTheOldOrTheNewFile) {
    constexpr int KILLS = 100;
    const auto save_all = [](QChar letter) {
        KEY key(KEY::GENERAL);
        for (int i = 0; i < 12; ++i) {
            key.set_value(QString("value_%1").arg(i), QString(100, letter));
        }
    };
    save_all('a');
    std::mt19937 random(std::random_device{}());
    int whole = 0;
    int prompt = 0;
    int crashed = 0;
    int left = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        CHILD_PROCESS saver([&] {
            std::printf("ready\n");
            std::fflush(stdout);
            for (int round = 0;; ++round) {
                save_all(QChar('b' + round % 2));
            }
        });
        ASSERT_TRUE(saver.wait_for_output("ready"));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        saver.send_signal(SIGKILL);
        saver.wait();
        // A killed saver cannot take its work file with it; they are counted, and cleared for the next round.
        for (const std::string& name : list_directory(std::getenv("HOME"))) {
            if (name.ends_with(".tmp")) {
                ++left;
                std::remove((std::string(std::getenv("HOME")) + '/' + name).c_str());
            }
        }

        const CHILD_RESULT next = run_forked(
            [&] {
                KEY key(KEY::GENERAL);
                const bool was_whole = is_whole(key);
                save_all('a');
                std::_Exit(was_whole && is_whole(KEY(KEY::GENERAL)) ? 0 : 1);
            },
            {.time_limit = std::chrono::seconds(5)});
        prompt += next.timed_out ? 0 : 1;
        whole += next.exit_code == 0 ? 1 : 0;
        crashed += next.timed_out || next.exit_code == 0 || next.exit_code == 1 ? 0 : 1;
    }
    std::printf("settings killed: %d cases, %d survived, %d lost data, %d crashed, %d hung, %d work files left\n",
                KILLS, whole, prompt - whole - crashed, crashed, KILLS - prompt, left);
    EXPECT_EQ(prompt, KILLS);
    EXPECT_EQ(whole, KILLS);
    EXPECT_TRUE(is_whole(KEY(KEY::GENERAL)));
    EXPECT_FALSE(file_exists(settings_file() + ".lock"));
}

// Makes each file call of one save fail in turn, with each error: the save must say that it failed and leave the old
// file as it was, or succeed; either way nothing but the file itself may be left.
TEST(RiziSave, AFaultAtAnyStepOfASaveLeavesTheOldFile) {
    const std::string old_text = "[23.4_veldan]\nGeneral\\a=old\n";
    const auto save = [](KEY& key) {
        key.set_value("a", QString(5000, 'n'));
        key.set_value("b", "new");
        return key.sync();
    };
    write_file(settings_file(), old_text);
    {
        KEY key(KEY::GENERAL);
        osi_fault_plan(OSI_FAULT_ALL, 0, 0);
        const bool saved = save(key);
        osi_fault_clear();
        ASSERT_TRUE(saved);
    }
    const uint64_t calls = osi_fault_count();
    const std::string new_text = read_file(settings_file());
    ASSERT_GE(calls, 5U);  // at least the lock, the open, a write, the sync and the rename

    int cases = 0;
    int survived = 0;
    int reported = 0;
    for (const int error : {EIO, ENOSPC}) {
        for (uint64_t nth = 1; nth <= calls; ++nth) {
            write_file(settings_file(), old_text);
            const CHILD_RESULT saver = run_forked(
                [&] {
                    KEY key(KEY::GENERAL);
                    osi_fault_plan(OSI_FAULT_ALL, nth, error);
                    const bool saved = save(key);
                    osi_fault_clear();
                    std::printf("%s", osi_fault_call_name(osi_fault_fired()));
                    std::fflush(stdout);
                    std::_Exit(saved ? 0 : 1);  // before the key's destruction would save once more
                },
                {.time_limit = std::chrono::seconds(20)});
            ++cases;
            const std::string text = read_file(settings_file());
            const bool kept = !saver.timed_out &&
                              (saver.exit_code == 0 ? text == new_text : saver.exit_code == 1 && text == old_text);
            const bool tidy = list_directory(std::getenv("HOME")) == std::vector<std::string>{"brenvox2.zreg"};
            EXPECT_TRUE(kept && tidy) << "call " << nth << " of " << calls << " (" << saver.out << ") failing with "
                                      << error << ": exit " << saver.exit_code << ", the file "
                                      << (text == old_text   ? "is old"
                                          : text == new_text ? "is new"
                                                             : "is neither")
                                      << (tidy ? "" : ", and files are left beside it");
            survived += kept && tidy ? 1 : 0;
            reported += saver.exit_code == 1 ? 1 : 0;
            for (const std::string& name : list_directory(std::getenv("HOME"))) {
                std::remove((std::getenv("HOME") + ("/" + name)).c_str());
            }
        }
    }
    std::printf("settings: %d cases, %d survived, %d reported the failure\n", cases, survived, reported);
}

TEST(RiziKey, RegressionTestsLeaveTheHomeDirectoryAlone) {
    tst_set_regtest_mode(true);
    KEY(KEY::SETUP).set_yes("a");
    EXPECT_TRUE(KEY(KEY::SETUP).is_yes("a"));
    EXPECT_FALSE(file_exists(settings_file()));
}

TEST(RiziMigration, BringsEveryKindOfFileToTheCurrentFormatOnce) {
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

TEST(RiziMigration, KeepsSeparate64BitSettingsApart) {
    cfg_set_on("separate_settings_for_64_bit");
    write_file(settings_file(), "[23.3_veldan]\na=1\n[23.2_64-Bit_veldan]\na=2\n");
    RIZI_REGISTRY::migrate_registry_settings();
    EXPECT_EQ(KEY(KEY::NO_SUB_KEY).value("a"), "2");
    RIZI_REGISTRY::delete_current_settings();
    EXPECT_EQ(entries(), R"(23.2_64-Bit_veldan\a=2 23.3_veldan\a=1 23.4_64-Bit_veldan\Registry_version=27)");
}

TEST(RiziTcl, ScriptsCreateReadListAndClear) {
    eval("package require ::brenvox::gui_settings");
    eval("rizi_create_registry -key Width -value größe Layout; rizi_create_registry -key {a/b c} -value 1 Layout");
    EXPECT_EQ(error_of("rizi_clear_registry /"), "ERROR: The registry type cannot be empty.\n");
    EXPECT_EQ(error_of("rizi_create_registry -key // -value 1 Layout"), "ERROR: The key cannot be empty.\n");
    EXPECT_EQ(eval("rizi_read_registry -key Width Layout"), "größe");
    EXPECT_EQ(eval("rizi_get_all_keys Layout"), "Width {a/b c}");
    EXPECT_EQ(eval("rizi_clear_registry Layout; rizi_read_registry -key Width Layout"), "");

    rizi_gui_settings_unregister_tcl();
    EXPECT_EQ(eval("info commands rizi_*"), "");
}

TEST(RiziTcl, SaysWhenAValueCouldNotBeSaved) {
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

TEST(RiziTcl, TellsTheStoredAppearance) {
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
