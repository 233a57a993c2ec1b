#include "trelk/nuk/thr/thr_named_pipe.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/wait_until.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"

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

// Where the pipes of the user who runs the tests live: their runtime directory, which the tests set.
std::string pipe_directory() {
    return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/brenvox-pipes/";
}

sockaddr_un address_of(const std::string& path) {
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// Joins the server's listener the way a program that knows the layout can, without the client's checks.
// Returns the socket, or -1.
int connect_raw(const std::string& pipe_name, const char* direction) {
    const sockaddr_un address = address_of(pipe_directory() + pipe_name + '.' + direction + ".sock");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

bool become_stranger() {
    if (setgid(STRANGER) != 0 || setuid(STRANGER) != 0) {
        std::puts("cannot change user");
        return false;
    }
    return true;
}

// Binds a socket of that type at an address, abstract when it begins with '@'. Returns whether that worked.
bool squat(const std::string& name, int type) {
    sockaddr_un address = address_of(name);
    address.sun_path[0] = name[0] == '@' ? '\0' : name[0];
    const int socket = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), size) == 0;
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

// Another user can neither reach a pipe nor take a name before it: not the names the class picks, under any scheme
// that a stranger could guess, nor files in the pipe directory.
TEST_F(ThrNamedPipe, AnotherUserCannotReachOrTakeThePipes) {
    ASSERT_EQ(geteuid(), 0u) << "needs to become another user";
    THR_NAMED_PIPE existing;
    ASSERT_TRUE(existing.create());  // makes the directory
    CHILD_PROCESS stranger([&] {
        if (!become_stranger()) {
            return;
        }
        int taken = 0;
        for (int number = -1; number < 255; ++number) {
            const std::string name = number < 0 ? "jobs" : "zpipe" + std::to_string(number);
            for (const char* role : {"claim", "in", "out"}) {
                taken += squat("@brenvox.pipe.0." + std::string(role) + ':' + name, SOCK_DGRAM) ? 1 : 0;
                taken += squat("@brenvox.pipe.0." + std::string(role) + ':' + name, SOCK_STREAM) ? 1 : 0;
            }
            for (const char* file : {".pipe", ".in.sock", ".out.sock"}) {
                taken += squat(pipe_directory() + name + file, SOCK_STREAM) ? 1 : 0;
            }
        }
        const int connection = connect_raw(existing.get_name(), "out");
        std::printf("squatting %d, %s\n", taken, connection >= 0 ? "connected" : "refused");
        std::fflush(stdout);
        pause();
    });
    ASSERT_TRUE(stranger.wait_for_output("squatting")) << stranger.out();
    EXPECT_THAT(stranger.out(), testing::EndsWith(", refused\n"));
    for (const bool inbound : {false, true}) {
        THR_NAMED_PIPE named("jobs");
        EXPECT_TRUE(inbound ? named.create_r() : named.create()) << named.get_error();
        THR_NAMED_PIPE server;
        ASSERT_TRUE(inbound ? server.create_r() : server.create()) << server.get_error();
        THR_NAMED_PIPE client(server.get_name());
        ASSERT_TRUE(inbound ? client.open_w() : client.open()) << client.get_error();
        EXPECT_TRUE(server.connect_for(1s));
        THR_NAMED_PIPE& writer = inbound ? client : server;
        THR_NAMED_PIPE& reader = inbound ? server : client;
        EXPECT_EQ(writer.write("mine", 4), 4);
        EXPECT_TRUE(wait_until([&] { return reader.peek(m_buffer, sizeof m_buffer) == 4; }, 5s));
    }
}

// Where the pipes go when the runtime directory is missing or not private: a folder of the user's own in the temporary
// folder, used only when it is one, whatever the length of its path.
TEST_F(ThrNamedPipe, ThePipeDirectoryIsCheckedBeforeUse) {
    const std::string scratch = std::filesystem::current_path();
    const std::string deep = scratch + '/' + std::string(150, 'd') + '/' + std::string(150, 'e');
    const std::string own = "/brenvox-pipes-" + std::to_string(geteuid());
    std::filesystem::create_directories(deep);
    const struct {
        const char* name;
        std::string runtime;    // XDG_RUNTIME_DIR
        std::string temporary;  // TMPDIR
        std::string prepare;    // a shell command run first
        std::string used;       // the directory that then holds the pipe, or "" when none may be used
    } cases[] = {
        {"private runtime directory", scratch + "/run", scratch + "/tmp", "mkdir -m 700 run tmp",
         scratch + "/run/brenvox-pipes"},
        {"open runtime directory", scratch + "/run2", scratch + "/tmp", "mkdir -m 755 run2", scratch + "/tmp" + own},
        {"no runtime directory, a deep temporary folder", "", deep, "true", deep + own},
        {"linked folder", "", scratch + "/tmp3", "mkdir -p tmp3 elsewhere && ln -s ../elsewhere tmp3" + own, ""},
        {"open folder", "", scratch + "/tmp4", "mkdir -p tmp4" + own + " && chmod 711 tmp4" + own, ""},
        {"another user's folder", "", scratch + "/tmp5", "mkdir -p -m 700 tmp5" + own + " && chown 65534 tmp5" + own,
         ""},
    };
    for (const auto& [name, runtime, temporary, prepare, used] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(std::system(prepare.c_str()), 0);
        const CHILD_RESULT result = run_forked([&] {
            setenv("TMPDIR", temporary.c_str(), 1);
            runtime.empty() ? unsetenv("XDG_RUNTIME_DIR") : setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            THR_NAMED_PIPE server("p");
            THR_NAMED_PIPE client("p");
            const bool created = server.create();
            std::printf("%d %d", created ? 1 : server.get_error(), client.open() ? 1 : client.get_error());
            std::fflush(stdout);
            if (created) {
                struct stat facts {};
                std::printf(" %o", stat((used + "/p.pipe").c_str(), &facts) == 0 ? facts.st_mode : 0);
            }
        });
        if (used.empty()) {
            EXPECT_EQ(result.out, "31 31");
        } else {
            EXPECT_EQ(result.out, "1 1 100600");
            struct stat facts {};
            ASSERT_EQ(lstat(used.c_str(), &facts), 0);
            EXPECT_EQ(facts.st_mode, S_IFDIR | 0700);
            EXPECT_EQ(list_directory(used).size(), 0u) << "left behind";
        }
    }
}

// A killed server leaves its files; the next server of that name takes them over, and a client meanwhile is told that
// the pipe is missing, not busy.
TEST_F(ThrNamedPipe, AKilledServerDoesNotKeepItsName) {
    for (const bool inbound : {false, true}) {
        CHILD_PROCESS server([&] {
            THR_NAMED_PIPE pipe(m_name.c_str());
            std::puts(inbound ? pipe.create_r() ? "created" : "failed" : pipe.create() ? "created" : "failed");
            std::fflush(stdout);
            pause();
        });
        ASSERT_TRUE(server.wait_for_output("created"));
        server.send_signal(SIGKILL);
        server.wait();
        EXPECT_TRUE(std::filesystem::exists(pipe_directory() + m_name + ".pipe"));
        THR_NAMED_PIPE client(m_name.c_str());
        EXPECT_FALSE(inbound ? client.open_w() : client.open());
        EXPECT_EQ(client.get_error(), THR_PIPE_ERROR_NOT_FOUND);

        THR_NAMED_PIPE successor(m_name.c_str());
        ASSERT_TRUE(inbound ? successor.create_r() : successor.create());
        EXPECT_TRUE(inbound ? client.open_w() : client.open());
        EXPECT_TRUE(successor.connect_for(1s));
    }
    EXPECT_EQ(list_directory(pipe_directory()).size(), 0u);
}

// Thousands of pipes in turn, under a low limit of descriptors: each leaves neither a descriptor nor a file behind.
TEST_F(ThrNamedPipe, ThousandsOfPipesLeaveNothingBehind) {
    const auto round = [](int number) {
        THR_NAMED_PIPE server;
        const bool inbound = number % 2 == 1;
        if (!(inbound ? server.create_r() : server.create())) {
            return false;
        }
        THR_NAMED_PIPE client(server.get_name());
        return (inbound ? client.open_w() : client.open()) && server.connect_for(1s);
    };
    EXPECT_EQ(rounds_under_few_descriptors(3000, round,
                                           [] { return std::to_string(list_directory(pipe_directory()).size()); }),
              "0 0 0");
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

// A copy of the server made by fork() alone, which ends its copy of the pipe (an exit runs the destructors of static
// ones), leaves the server's files alone: clients still reach the server, and no other server takes the name.
TEST_F(ThrNamedPipe, AForkedCopyOfTheServerLeavesItsNameToIt) {
    for (const bool inbound : {false, true}) {
        auto server = std::make_unique<THR_NAMED_PIPE>(m_name.c_str());
        ASSERT_TRUE(inbound ? server->create_r() : server->create());
        EXPECT_EQ(run_forked([&] { server.reset(); }).exit_code, 0);
        THR_NAMED_PIPE rival(m_name.c_str());
        EXPECT_FALSE(inbound ? rival.create_r() : rival.create());
        THR_NAMED_PIPE client(m_name.c_str());
        EXPECT_TRUE(inbound ? client.open_w() : client.open());
        EXPECT_TRUE(server->connect_for(1s));
    }
    EXPECT_EQ(list_directory(pipe_directory()).size(), 0u);
}

}  // namespace
