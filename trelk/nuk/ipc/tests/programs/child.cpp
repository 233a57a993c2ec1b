// The other side of the runner's tests; the first argument says which.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/ipc/tests/sample_texts.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/thr/thr_named_pipe.h"

namespace {

std::string receive(THR_NAMED_PIPE& pipe) {
    char text[100] = {};
    pipe.read(text, sizeof text - 1);
    return text;
}

void post_samples() {
    MSG_DISPLAY::set_ipc_mode();
    for (const char* text : SAMPLE_TEXTS) {
        MSG_I message;
        message.set_msg_text(text);
        message.add_msg(message.clone());
        message.post();
    }
}

// A warning with the file's text between two plain trees, each with a sub-message.
void post_warning_between(const char* file) {
    MSG_DISPLAY::set_ipc_mode();
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& tree : {std::string("before"), text, std::string("after")}) {
        std::unique_ptr<MSG_POST> message(tree == text ? static_cast<MSG_POST*>(new MSG_W) : new MSG_I);
        message->set_msg_text(tree.c_str());
        message->add_msg(message->clone());
        message->post();
    }
}

void work_on_partitions(const std::string& number, const char* from_parent, const char* to_parent) {
    THR_NAMED_PIPE orders(from_parent);
    THR_NAMED_PIPE reports(to_parent);
    orders.open();
    reports.open_w();
    const std::string done = "Helper " + number + " is done";
    for (std::string order; (order = receive(orders)).starts_with("Partition");) {
        std::puts(order.c_str());
        reports.write("nonsense", 8);
        reports.write(done.data(), done.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words[0] == "post") {
        post_samples();
    } else if (words[0] == "post_warning") {
        post_warning_between(argv[2]);
    } else if (words[0] == "work") {
        work_on_partitions(words[1], argv[3], argv[4]);
    } else if (words[0] == "run") {
        IPC_COMMAND().run(words[1], "", true);
    } else if (words[0] == "thr_run") {
        return thr_run(words[1].c_str());
    } else if (words[0] == "run_chaining_handler") {
        // Passes the signal on to the handler it replaced, as a careful program does, and lets the program go on.
        static void (*replaced)(int) = signal(SIGINT, [](int caught) {
            std::printf("chained %d\n", caught);
            std::fflush(stdout);
            if (replaced != SIG_DFL && replaced != SIG_IGN && replaced != SIG_ERR) {
                replaced(caught);
            }
        });
        IPC_COMMAND().run(words[1], "", true);
        std::puts("done");
    } else if (words[0] == "run_own_handler") {
        for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT}) {
            signal(signal_number, [](int caught) {
                std::printf("own handler %d\n", caught);
                std::fflush(stdout);
                _exit(5);
            });
        }
        IPC_COMMAND().run(words[1], "", true);
    } else if (words[0] == "end") {
        IPC_COMMAND runner;
        const std::jthread running([&] { runner.run(words[1], "", true); });
        std::getchar();
        return runner.get_process_status(0) == IPC_COMMAND::RUNNING && runner.terminate(0) ? 0 : 1;
    } else {
        // More output than a pipe holds, before connecting.
        std::printf("%0200000d\n", 0);
        THR_NAMED_PIPE pipe(words[0].substr(words[0].find('=') + 1).c_str());
        pipe.open();
        std::printf("%s %s", receive(pipe).c_str(), argv[2]);
    }
}
