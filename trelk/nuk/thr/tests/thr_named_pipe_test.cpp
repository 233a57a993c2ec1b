#include "trelk/nuk/thr/thr_named_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <future>

#include "testing/child_process.h"

using namespace brenvox_testing;
using namespace std::chrono_literals;

namespace {

// Pipe names are shared by all processes of the user, other tests included.
class ThrNamedPipe : public testing::Test {
protected:
    const std::string m_name = "test-" + std::to_string(getpid());
    THR_NAMED_PIPE m_server{m_name.c_str()};
    THR_NAMED_PIPE m_client{m_name.c_str()};
    char m_buffer[512] = {};
};

TEST_F(ThrNamedPipe, MessagesKeepTheirBoundsBetweenProcesses) {
    const std::vector<size_t> sizes = {0, 600, 1'000'000, 1};
    CHILD_PROCESS writer([&] {
        m_server.create();
        std::puts("created");
        std::fflush(stdout);
        m_server.connect();
        for (const size_t size : sizes) {
            m_server.write(std::string(size, static_cast<char>(size)).data(), size);
        }
        pause();
    });
    ASSERT_TRUE(writer.wait_for_output("created"));
    ASSERT_TRUE(m_client.open());
    std::string buffer(2'000'000, '\0');
    for (const size_t size : sizes) {
        ASSERT_EQ(m_client.read(buffer.data(), buffer.size()), static_cast<int>(size));
        EXPECT_TRUE(buffer.starts_with(std::string(size, static_cast<char>(size))));
    }
    writer.send_signal(SIGKILL);
    EXPECT_EQ(m_client.read(buffer.data(), buffer.size()), -1);
    EXPECT_EQ(m_client.get_error(), THR_PIPE_ERROR_PEER_GONE);
}

TEST_F(ThrNamedPipe, ALongMessageIsReadInPiecesAlsoAfterRemoval) {
    ASSERT_TRUE(m_server.create());
    ASSERT_TRUE(m_client.open());
    EXPECT_TRUE(m_server.connect());
    EXPECT_EQ(m_server.get_error(), THR_PIPE_ERROR_CONNECTED);
    EXPECT_EQ(m_client.peek(m_buffer, sizeof m_buffer), 0);

    const std::string message = std::string(512, 'a') + std::string(88, 'b');
    EXPECT_EQ(m_server.write(message.data(), message.size()), 600);
    EXPECT_TRUE(m_server.remove());
    EXPECT_EQ(m_client.peek(m_buffer, sizeof m_buffer), 512);
    EXPECT_EQ(m_client.read(m_buffer, sizeof m_buffer), 512);
    EXPECT_EQ(m_client.read(m_buffer, sizeof m_buffer), 88);
    EXPECT_EQ(m_buffer[0], 'b');
    EXPECT_EQ(m_client.get_error(), THR_PIPE_ERROR_MORE_DATA);
}

TEST_F(ThrNamedPipe, AnInboundPipeNeverWaitsAndPicksAFreeName) {
    THR_NAMED_PIPE first;
    THR_NAMED_PIPE server;
    EXPECT_EQ(server.get_name(), nullptr);
    ASSERT_TRUE(first.create() && server.create_r());
    EXPECT_TRUE(std::string(server.get_name()).starts_with("zpipe"));
    EXPECT_STRNE(first.get_name(), server.get_name());
    EXPECT_FALSE(server.connect_r());

    THR_NAMED_PIPE client(server.get_name());
    ASSERT_TRUE(client.open_w() && server.connect_r());
    EXPECT_EQ(server.read(m_buffer, sizeof m_buffer), -1);
    EXPECT_EQ(server.get_error(), THR_PIPE_ERROR_NO_DATA);
    EXPECT_EQ(client.write("done", 4), 4);
    EXPECT_EQ(server.read(m_buffer, sizeof m_buffer), 4);
}

TEST_F(ThrNamedPipe, NamesAndDirectionsAreEnforced) {
    EXPECT_FALSE(m_client.open());
    EXPECT_EQ(m_client.get_error(), THR_PIPE_ERROR_NOT_FOUND);
    EXPECT_FALSE(m_server.remove());

    ASSERT_TRUE(m_server.create());
    THR_NAMED_PIPE rival(m_name.c_str());
    EXPECT_FALSE(rival.create_r());
    EXPECT_EQ(rival.get_error(), THR_PIPE_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(m_client.open_w());
    EXPECT_EQ(m_client.get_error(), THR_PIPE_ERROR_ACCESS_DENIED);

    ASSERT_TRUE(m_client.open());
    EXPECT_EQ(m_client.write("x", 1), -1);
    EXPECT_EQ(m_server.read(m_buffer, 1), -1);
    EXPECT_TRUE(m_client.close());
    EXPECT_EQ(m_server.write("x", 1), -1);
    EXPECT_EQ(m_server.get_error(), THR_PIPE_ERROR_PEER_GONE);
}

TEST_F(ThrNamedPipe, LongNamesStayDistinct) {
    const std::string stem = m_name + std::string(200, 'x');
    THR_NAMED_PIPE first((stem + '1').c_str());
    THR_NAMED_PIPE second((stem + '2').c_str());
    EXPECT_TRUE(first.create() && second.create());
    EXPECT_TRUE(THR_NAMED_PIPE(second.get_name()).open());
}

TEST_F(ThrNamedPipe, ASecondClientWaitsWhileThePipeIsBusy) {
    ASSERT_TRUE(m_server.create());
    EXPECT_FALSE(m_server.connect_for(20ms));
    ASSERT_TRUE(m_client.open());
    THR_NAMED_PIPE second(m_name.c_str());
    auto opened = std::async(std::launch::async, [&] { return second.open(); });
    EXPECT_EQ(opened.wait_for(100ms), std::future_status::timeout);
    EXPECT_TRUE(m_server.connect_for(1s));
    EXPECT_EQ(opened.wait_for(100ms), std::future_status::timeout);
    m_server.remove();
    EXPECT_FALSE(opened.get());
}

}  // namespace
