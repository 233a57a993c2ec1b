#include <csignal>
#include <cstdio>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/ytcl/tests/script_cases.h"

namespace {

using namespace brenvox_testing;

// Stands for the message library: keeps what set_file_lock announces, and returns it from "announced".
constexpr char RECORD_ANNOUNCEMENTS[] = R"(
    proc msg_tcl_post_message {display message} {lappend ::said [lindex $message 3]}
    proc announced {args} {set ::said {}; set_file_lock -interactive {*}$args; join $::said /})";

TEST(YtclFileCommands, ChecksumsAgreeWithPython) {
    for (const char* size : {"0", "3", "32767", "32768", "32769", "5000000"}) {
        const std::string expected = output_of({"python3", "-c",
                                                "import random, sys, zlib\n"
                                                "data = random.Random(1).randbytes(int(sys.argv[1]))\n"
                                                "open('data', 'wb').write(data)\n"
                                                "print('%X %X' % (zlib.crc32(data), zlib.adler32(data)), end='')",
                                                size});
        EXPECT_EQ(outcome_of("list [checksum data] [checksum -algorithm adler32 data]"), expected) << size;
    }
}

TEST(YtclFileCommands, RefusesWhatCannotBeRead) {
    expect_outcomes({
        {"checksum absent", fails_with("ERROR: Can't read file: absent. Make sure")},
        {"checksum .", fails_with("ERROR: Can't read file: ..")},
        {"checksum /proc/self/mem", fails_with("ERROR: Can't read file")},
        {"read_large_file -open absent", fails_with("ERROR: Can't read file: absent.")},
        {"read_large_file -open .", fails_with("ERROR: Can't read file")},
        {"read_large_file -open {}; list [read_large_file -good] [read_large_file -get]", "0 {}"},
    });
}

TEST(YtclFileCommands, ReadsOneFileLineByLine) {
    const std::string long_line(2000, 'x');
    write_file("a.txt", long_line + "\r\n\nlast");
    write_file("b.txt", "other\n");
    expect_outcomes({
        {"read_large_file -open a.txt; read_large_file -get", long_line},
        {"read_large_file -open b.txt",
         "failed: ERROR: Can't open file: b.txt. First close the currently open file: a.txt.\n"},
        {"lmap option {-get -good -get -good -get} {read_large_file $option}", "{} 1 last 0 {}"},
        {"read_large_file -close; read_large_file -open b.txt; read_large_file -get", "other"},
    });
    outcome_of("read_large_file -close");  // the open file is the process's, not the test's
}

TEST(YtclFileCommands, LocksAreSharedWithOtherProcessesAndDieWithThem) {
    CHILD_PROCESS holder([] {
        outcome_of("set_file_lock -get_mutex; set_file_lock -get_rw_sem -read; puts held; flush stdout; after 90000");
    });
    ASSERT_TRUE(holder.wait_for_output("held"));
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    outcome_of(RECORD_ANNOUNCEMENTS);
    expect_outcomes({
        {"announced -get_mutex -try", "Begin: Locking/Press <RETURN> to TRY lock MUTEX/Failed!/End: Locking"},
        {"set_file_lock -get_mutex -try; set_file_lock -get_mutex -unlock", ""},
        {"announced -get_rw_sem -try", testing::HasSubstr("WRITE semaphore/Failed!")},
        {"announced -get_rw_sem -read -try", testing::HasSubstr("READ semaphore/Got it!")},
        {"set_file_lock -get_rw_sem", fails_with("ERROR: ")},
        {"announced -get_rw_sem -read -unlock",
         "Begin: Unlocking/Press <RETURN> to release READ semaphore/End: Unlocking"},
    });

    holder.send_signal(SIGKILL);
    holder.wait();
    expect_outcomes({
        {"set_file_lock -get_rw_sem; set_file_lock -get_mutex", ""},
        {"set_file_lock -get_scoped_mutex", fails_with("ERROR: Can't lock the mutex")},
        {"set_file_lock -setup other; announced -get_scoped_mutex", testing::HasSubstr("release SCOPED mutex")},
        {"set_file_lock -setup absent/lock -get_mutex", fails_with("ERROR: ")},
    });
    EXPECT_THAT(list_directory("."), testing::Not(testing::Contains(testing::HasSubstr("__file_lock"))));
}

}  // namespace
