#include "trelk/nuk/thr/thr_named_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <thread>

#include "testing/child_process.h"
#include "testing/wait_until.h"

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

constexpr uid_t STRANGER = 65534;

// Joins the server's listener the way a program that knows the naming scheme can, without the client's checks.
// Returns the socket, or -1.
int connect_raw(const std::string& pipe_name, const char* role, uid_t owner = geteuid()) {
    const std::string text = "brenvox.pipe." + std::to_string(owner) + '.' + role + ':' + pipe_name;
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    text.copy(address.sun_path + 1, sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// In a fork that has become another user: connects and holds the connection until killed.
void intrude(const std::string& pipe_name, const char* role) {
    const uid_t owner = geteuid();
    if (setgid(STRANGER) != 0 || setuid(STRANGER) != 0) {
        std::puts("cannot change user");
        return;
    }
    const int socket = connect_raw(pipe_name, role, owner);
    std::puts(socket >= 0 ? "connected" : "refused");
    std::fflush(stdout);
    if (socket >= 0) {
        pause();
    }
}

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

// Whoever connects to a pipe of another user is turned away, and the pipe waits on for its own client.
TEST_F(ThrNamedPipe, AStrangerCannotStallOrBreakThePipe) {
    ASSERT_EQ(geteuid(), 0u) << "needs to become another user";
    for (const bool inbound : {true, false}) {
        SCOPED_TRACE(inbound ? "inbound" : "outbound");
        THR_NAMED_PIPE server(m_name.c_str());
        THR_NAMED_PIPE client(m_name.c_str());
        ASSERT_TRUE(inbound ? server.create_r() : server.create());
        {
            CHILD_PROCESS stranger([&] { intrude(m_name, inbound ? "in" : "out"); });
            ASSERT_TRUE(stranger.wait_for_output("connected")) << stranger.out();
            EXPECT_FALSE(server.connect_for(50ms));
            EXPECT_EQ(server.get_error(), THR_PIPE_ERROR_NOT_CONNECTED);
            auto opened = std::async(std::launch::async, [&] { return inbound ? client.open_w() : client.open(); });
            ASSERT_EQ(opened.wait_for(5s), std::future_status::ready);
            ASSERT_TRUE(opened.get()) << client.get_error();
            EXPECT_TRUE(server.connect_for(1s)) << server.get_error();
        }
        THR_NAMED_PIPE& writer = inbound ? client : server;
        THR_NAMED_PIPE& reader = inbound ? server : client;
        EXPECT_EQ(writer.write("mine", 4), 4);
        EXPECT_TRUE(wait_until([&] { return reader.peek(m_buffer, sizeof m_buffer) == 4; }, 5s));
        EXPECT_EQ(reader.read(m_buffer, sizeof m_buffer), 4);
        EXPECT_EQ(std::string(m_buffer, 4), "mine");
    }
}

// The reading end that never waits keeps what has come of a message and goes on with it at the next call.
TEST_F(ThrNamedPipe, AnInboundPipeDoesNotWaitForTheRestOfAMessage) {
    ASSERT_TRUE(m_server.create_r());
    const int peer = connect_raw(m_name, "in");
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(m_server.connect_r());
    const auto returns_at_once = [&](auto call) {
        auto result = std::async(std::launch::async, call);
        if (result.wait_for(5s) != std::future_status::ready) {
            shutdown(peer, SHUT_WR);  // so that the call can end
            return false;
        }
        return result.get() == -1 && m_server.get_error() == THR_PIPE_ERROR_NO_DATA;
    };
    const auto peek = [&] { return m_server.peek(m_buffer, sizeof m_buffer) == 0 ? -1 : -2; };
    const auto read = [&] { return m_server.read(m_buffer, sizeof m_buffer); };

    const uint32_t length = 1000;
    const std::string body(length, 'q');
    ASSERT_EQ(send(peer, &length, 2, 0), 2);  // half of the length
    EXPECT_TRUE(returns_at_once(read));
    EXPECT_TRUE(returns_at_once(peek));
    ASSERT_EQ(send(peer, reinterpret_cast<const char*>(&length) + 2, 2, 0), 2);
    ASSERT_EQ(send(peer, body.data(), 10, 0), 10);  // and a little of the body
    EXPECT_TRUE(returns_at_once(read));
    EXPECT_TRUE(returns_at_once(peek));
    ASSERT_EQ(send(peer, body.data() + 10, length - 10, 0), length - 10);
    std::string message(2000, '\0');
    int count = -1;
    EXPECT_TRUE(wait_until([&] { return (count = m_server.read(message.data(), message.size())) != -1; }, 5s));
    EXPECT_EQ(message.substr(0, count), body);
    close(peer);
}

TEST_F(ThrNamedPipe, AStoppedWriterDoesNotHoldUpAnInboundPipe) {
    const std::string message(8'000'000, 'w');
    ASSERT_TRUE(m_server.create_r());
    CHILD_PROCESS writer([&] {
        if (m_client.open_w()) {
            std::puts("opened");
            std::fflush(stdout);
            m_client.write(message.data(), message.size());
        }
        pause();
    });
    ASSERT_TRUE(writer.wait_for_output("opened"));
    ASSERT_TRUE(wait_until([&] { return m_server.connect_r(); }, 5s));
    std::this_thread::sleep_for(100ms);  // lets the writer fill the socket, though nothing depends on it
    writer.send_signal(SIGSTOP);
    std::string received(message.size(), '\0');
    for (int call = 0; call < 3; ++call) {
        auto result = std::async(std::launch::async, [&] { return m_server.read(received.data(), received.size()); });
        const bool is_prompt = result.wait_for(5s) == std::future_status::ready;
        if (!is_prompt) {
            writer.send_signal(SIGCONT);  // so that the read can end
        }
        ASSERT_TRUE(is_prompt);
        EXPECT_EQ(result.get(), -1);
        EXPECT_EQ(m_server.get_error(), THR_PIPE_ERROR_NO_DATA);
    }
    writer.send_signal(SIGCONT);
    int count = -1;
    EXPECT_TRUE(wait_until([&] { return (count = m_server.read(received.data(), received.size())) != -1; }, 30s));
    EXPECT_EQ(count, static_cast<int>(message.size()));
    EXPECT_TRUE(received == message);
}

}  // namespace
