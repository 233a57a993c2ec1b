#include <gmock/gmock.h>

#include "testing/files.h"
#include "testing/random_bytes.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"

namespace {

using namespace brenvox_testing;

TEST(WholeFramework, AChildsDownloadsAndMessagesArriveAndAreStored) {
    const NGINX server;
    write_file(server.root() / "design.bin", random_bytes(500'000));
    write_file("brenvox.ini",
               "sample_server = " + server.url() + "\nsample_command = system_child design.bin $missing\n");

    const std::string console = output_of({staged_file("system_parent")});

    EXPECT_EQ(read_file("design.bin"), random_bytes(500'000));
    EXPECT_THAT(console, testing::HasSubstr("Warning (130001): Asked for 2 files"));
    EXPECT_EQ(output_of({"sqlite3", "top.fetch.zmsgdb", "PRAGMA integrity_check; SELECT count(*) FROM messages"}),
              "ok\n3\n");
    EXPECT_EQ(read_file("read_back.txt"),
              "130001 Asked for 2 files\n  130002 design.bin gave 200\n  130002 $missing gave 404\n");
}

}  // namespace
