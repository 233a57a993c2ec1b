// A program that posts trees to a report file and reads its report back, as a user's program does. Arguments: the
// report file, the number of trees, a word that starts each tree's text, and then any of
//     wait FILE      keeps running, after posting, until FILE exists
//     scoped         posts to a scoped report of its own instead of the default report
//     files N        posts one tree to each of N report files in turn, FILE.0.zmsg and on, each in a scoped report
//     size BYTES     makes each tree's text that long
//     threads N      posts from N threads at once, each the number of trees
//     then FILE      gives the report FILE as its report file after posting, and reads that back
// It prints "read N" with the number of trees that the read-back found that start with the word, and "others N" for
// those that do not, and before that the peak of its resident memory in MB as "peak N".
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

namespace {

struct OPTIONS {
    std::string file;
    int trees = 0;
    std::string word;
    std::string wait_for;
    bool scoped = false;
    int files = 0;
    size_t size = 0;
    int threads = 1;
    std::string then;
};

OPTIONS g_options;

void post_tree(const std::string& text) {
    MSG_W parent;
    parent.set_msg_text(text.c_str());
    auto* child = new MSG_I;
    child->set_msg_text("below");
    parent.add_msg(child);
    parent.post();
}

std::string text_of(int tree) {
    std::string text = g_options.word + ' ' + std::to_string(tree);
    if (text.size() < g_options.size) {
        text.resize(g_options.size, 'x');
    }
    return text;
}

void post_all() {
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < g_options.threads; ++thread) {
        threads.emplace_back([thread] {
            for (int tree = 0; tree < g_options.trees; ++tree) {
                post_tree(text_of(thread * g_options.trees + tree));
            }
        });
    }
}

void read_back(const std::string& file) {
    MSG_REPORT_FILE report_file(file);
    int own = 0;
    int others = 0;
    if (report_file.read_messages()) {
        for (auto msg = report_file.begin_messages(); msg != report_file.end_messages(); ++msg) {
            const std::string text = (*msg)->get_msg_text();
            ++(text.starts_with(g_options.word + ' ') ? own : others);
        }
    }
    std::printf("read %d\nothers %d\n", own, others);
}

long peak_megabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::atol(line.c_str() + 6) / 1024;
        }
    }
    return -1;
}

int run(int /*argc*/, const char** /*argv*/) {
    if (g_options.files > 0) {
        for (int file = 0; file < g_options.files; ++file) {
            const MSG_SCOPED_REPORT scoped(nullptr);
            const std::string name = g_options.file + '.' + std::to_string(file) + ".zmsg";
            msg_get_default_report()->set_report_file(FIO_PATH(name));
            post_tree(g_options.word + ' ' + std::to_string(file));
        }
        return 0;
    }
    std::unique_ptr<MSG_SCOPED_REPORT> scoped;
    if (g_options.scoped) {
        scoped = std::make_unique<MSG_SCOPED_REPORT>(nullptr);
    }
    msg_get_default_report()->set_report_file(FIO_PATH(g_options.file));
    post_all();
    if (!g_options.then.empty()) {
        msg_get_default_report()->set_report_file(FIO_PATH(g_options.then));
    }
    while (!g_options.wait_for.empty() && access(g_options.wait_for.c_str(), F_OK) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("peak %ld\n", peak_megabytes());
    read_back(g_options.then.empty() ? g_options.file : g_options.then);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, const char** argv) {
    if (argc < 4) {
        std::fputs("usage: report_file_probe FILE TREES WORD [wait FILE] [scoped] [files N] [size BYTES]\n", stderr);
        return 64;
    }
    g_options.file = argv[1];
    g_options.trees = std::atoi(argv[2]);
    g_options.word = argv[3];
    for (int argument = 4; argument < argc; ++argument) {
        const std::string option = argv[argument];
        const char* value = argument + 1 < argc ? argv[argument + 1] : "";
        if (option == "scoped") {
            g_options.scoped = true;
            continue;
        }
        ++argument;
        if (option == "wait") {
            g_options.wait_for = value;
        } else if (option == "files") {
            g_options.files = std::atoi(value);
        } else if (option == "size") {
            g_options.size = std::strtoul(value, nullptr, 10);
        } else if (option == "threads") {
            g_options.threads = std::atoi(value);
        } else if (option == "then") {
            g_options.then = value;
        }
    }
    const char* program[] = {argv[0], nullptr};
    return msg_exe_main(1, program, run);
}
