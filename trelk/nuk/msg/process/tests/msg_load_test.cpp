#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/msg/message/msg_enumerated.h"
#include "trelk/nuk/msg/message/msg_id_registrar.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/process/msg_interface.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_process.h"
#include "trelk/nuk/xml/xml_debug.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;

void debug_through_lower_libraries(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    xml_msg_local_vdebug("XML", 2, format, arguments);
    va_end(arguments);
    va_start(arguments, format);
    mem_msg_local_vdebug("MEM", format, arguments);
    va_end(arguments);
    va_start(arguments, format);
    mem_msg_local_vinfo("MEM", format, arguments);
    va_end(arguments);
}

TEST(Load, PreparesTheProcess) {
    EXPECT_STREQ(std::getenv("FONTCONFIG_USE_MMAP"), "0");
    EXPECT_TRUE(MSG_ID_REGISTRAR::is_valid_id(114016));
    EXPECT_THAT(err_get_enumerated_msg(MSG_ENUM_PDB_INVALID_PATH, "a.db", nullptr).to_string(), HasSubstr("\"a.db\""));
}

TEST(Load, TakesOverTheInternalErrorsOfLowerLibraries) {
    for (void (*fail)() : {+[] { ERR_FAIL_TAGGED("ERR", "broken"); }, +[] { thr_mutex_lock(nullptr); }}) {
        std::remove("serv_req_info.txt");
        const CHILD_RESULT result = run_forked(fail);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_THAT(result.out, HasSubstr("End-trace"));
        EXPECT_TRUE(file_exists("serv_req_info.txt"));
    }
}

TEST(Load, DebugLinesOfLowerLibrariesAppearAfterStartUp) {
    const CHILD_RESULT result = run_forked([] {
        cfg_set_on("debug_msg");
        msg_interface->vdebug("too early");
        const char* arguments[] = {"test", nullptr};
        msg_exe_init(1, arguments);
        msg_interface->vdebug("%d lines", 3);
        debug_through_lower_libraries("%s", "low");
        thr_process_create("/no/such/program", nullptr, nullptr, nullptr, nullptr, nullptr);
        msg_exe_fini();
        thr_process_create("/no/such/program/either", nullptr, nullptr, nullptr, nullptr, nullptr);
        std::fflush(stdout);
    });
    EXPECT_THAT(result.out, HasSubstr("Debug: MSG: 3 lines\nDebug: XML: low\nDebug: MEM: low\nDebug: low\n"));
    EXPECT_THAT(result.out, HasSubstr("\nDebug: THR:   Command        : /no/such/program\n"));
    EXPECT_THAT(result.out, HasSubstr("Fake Debug: THR:   Command        : /no/such/program/either\n"));
    EXPECT_THAT(result.out, testing::Not(HasSubstr("too early")));
}

TEST(Interface, FactoriesFillTheirMessages) {
    constexpr char TEXT[] = "Read %2!d! lines of %1!s!/IMSG_READ";
    ASSERT_EQ(msg_interface, &msg_interface_export);
    const std::unique_ptr<MSG_BASE> messages[] = {
        std::unique_ptr<MSG_BASE>(msg_interface->create_msg_e(TEXT, 99, "a/b", 3)),
        std::unique_ptr<MSG_BASE>(msg_interface->create_msg_ync(TEXT, 99, "a/b", 3)),
        std::unique_ptr<MSG_BASE>(msg_interface->create_msg_d("LIB", TEXT, "a/b", 3))};
    for (const auto& message : messages) {
        EXPECT_EQ(message->get_msg_text(), "Read 3 lines of a/b");
        EXPECT_EQ(message->get_help_id(), "IMSG_READ");
        EXPECT_FALSE(message->has_id());
    }
    EXPECT_EQ(messages[2]->get_severity_level(), 0);
}

}  // namespace
