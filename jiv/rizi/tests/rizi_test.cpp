#include <gmock/gmock.h>

#include <list>

#include "jiv/rizi/rizi_registry.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_tcl.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace brenvox_testing;
using KEY = RIZI_REGISTRY_KEY;
using ytcl_testing::error_of;
using ytcl_testing::eval;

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
        writers.emplace_back([&] { KEY(KEY::SETUP).set_value(QString::number(i), samples[i % 4]); });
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
