#include <fcntl.h>
#include <tcl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "testing/benchmark.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

namespace {

using namespace brenvox_testing;

constexpr int MESSAGES_IN_FILE = 100000;

sample::MESSAGE one_line_warning(unsigned id = 12345) {
    return sample::warning(id, "Net \"clock_enable\" has no driver and is tied to ground");
}

// Sends standard output, which also carries the benchmark's results, to a file for a while.
class SEND_STDOUT_TO {
public:
    explicit SEND_STDOUT_TO(const std::string& path) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        switch_to(file);
    }
    ~SEND_STDOUT_TO() { switch_to(m_original); }
    SEND_STDOUT_TO(const SEND_STDOUT_TO&) = delete;
    SEND_STDOUT_TO& operator=(const SEND_STDOUT_TO&) = delete;

private:
    static void switch_to(int descriptor) {
        std::fflush(stdout);
        dup2(descriptor, STDOUT_FILENO);
        close(descriptor);
    }

    int m_original = dup(STDOUT_FILENO);
};

// The lines of a file that carry the warning's text.
long lines_with_the_warning(const std::string& path) {
    std::ifstream file(path);
    long count = 0;
    for (std::string line; std::getline(file, line);) {
        count += line.find("clock_enable") != std::string::npos ? 1 : 0;
    }
    return count;
}

// Each post must reach the console and the report file once.
void check_posted(benchmark::State& state, const SCRATCH_DIRECTORY& project, long posts) {
    benchmark_check(
        state,
        lines_with_the_warning(project / "console") == posts && lines_with_the_warning(project / "top.zmsg") == posts,
        "a line on the console and one in the file for each post");
}

void post(benchmark::State& state, unsigned other_rules) {
    const SCRATCH_DIRECTORY project;
    gen_set_project_dir_path(project / "");
    MSG_REPORT_FILE rules(project / "top.srf");
    for (unsigned id = 1; id <= other_rules; ++id) {
        rules.write_message(one_line_warning(id).get());
    }
    rules.flush();

    {
        const SEND_STDOUT_TO console(project / "console");
        cfg_set_off("msg_sqlite");
        MSG_REPORT report;
        cfg_set_on("msg_sqlite");
        MSG_DISPLAY::set_buffer_stdout(true);
        report.set_report_file(FIO_PATH(project / "top.zmsg"));
        const sample::MESSAGE msg = one_line_warning();
        msg->post(&report);  // reads the rules
        for (auto _ : state) {
            msg->post();
        }
    }
    check_posted(state, project, static_cast<long>(state.iterations()) + 1);
}

void post_without_rules(benchmark::State& state) {
    post(state, 0);
}
void post_with_rules(benchmark::State& state) {
    post(state, 1000);
}

void print_both_lines(benchmark::State& state) {
    const SCRATCH_DIRECTORY project;
    {
        const SEND_STDOUT_TO console(project / "console");
        const sample::MESSAGE msg = one_line_warning();
        const char* text = msg->get_msg_text_c_str();
        const std::string source = msg->get_source();
        std::FILE* file = std::fopen((project / "top.zmsg").c_str(), "a");
        for (auto _ : state) {
            std::fprintf(stdout, "%s (%u): %s\n", "Warning", msg->get_id(), text);
            std::fprintf(file, "{ \"%s\" \"%s\" \"%s\" \"%s\" {  } {  } %d %u \"%s\" %d %d \"%s\" %d %d %lld \"%s\"}\n",
                         "Warning", msg->get_help_id().c_str(), text, text, 0, msg->get_id(), "%1!s!", 0, 0,
                         source.c_str(), 0, -1, 1700000000000LL, "");
        }
        std::fclose(file);
    }
    check_posted(state, project, static_cast<long>(state.iterations()));
}

const std::string& long_file() {
    static const SCRATCH_DIRECTORY directory;
    static const std::string name = [] {
        MSG_REPORT_FILE file(directory / "long.log");
        const sample::MESSAGE msg = one_line_warning();
        for (int i = 0; i < MESSAGES_IN_FILE; ++i) {
            file.write_message(msg.get());
        }
        return file.get_file_name();
    }();
    return name;
}

void read_messages(benchmark::State& state) {
    MSG_REPORT_FILE file(long_file());
    bool read = true;
    for (auto _ : state) {
        read = file.read_messages() && read;
    }
    benchmark_check(state, read && std::distance(file.begin_messages(), file.end_messages()) == MESSAGES_IN_FILE,
                    "the messages read");
}

void split_lines_and_fields(benchmark::State& state) {
    const std::string& name = long_file();
    int lines = 0;
    for (auto _ : state) {
        std::ifstream file(name);
        lines = 0;
        for (std::string line; std::getline(file, line); ++lines) {
            int count = 0;
            const char** form = nullptr;
            const char** fields = nullptr;
            Tcl_SplitList(nullptr, line.c_str(), &count, &form);
            Tcl_SplitList(nullptr, form[0], &count, &fields);
            Tcl_Free(reinterpret_cast<char*>(fields));
            Tcl_Free(reinterpret_cast<char*>(form));
        }
    }
    benchmark_check(state, lines == MESSAGES_IN_FILE, "the lines split");
}

const RATIO_CASE posting("post a warning to the console and a text file", 5, post_without_rules, print_both_lines);
const brenvox_testing::OWN_RATIO_CASE ruled("post with 1000 rules for other ids", "without rules", 1.2, post_with_rules,
                                            post_without_rules);
const RATIO_CASE reading("read 100000 messages", 5, read_messages, split_lines_and_fields);

}  // namespace
