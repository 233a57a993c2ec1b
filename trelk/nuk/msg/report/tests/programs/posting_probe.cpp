// Posts from eight threads to the basic report, and returns without flushing anything.
#include <cstdio>
#include <thread>

#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

using namespace sample;

namespace {

void post_trees() {
    for (int i = 0; i < 250; ++i) {
        warning(9, "ruled out")->post();
        tree(at_line(error(1, "parent"), 5), warning(2, "child"))->post();
    }
}

}  // namespace

int main() {
    gen_set_db_dir_path("db/");
    MSG_REPORT& report = *msg_get_default_report();
    report.set_report_file(FIO_PATH("top.map.zmsg"));
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back(post_trees);
    }
    threads.clear();
    std::printf("%d errors, %d warnings\n", count(report, MSG_TYPE_ERROR), count(report, MSG_TYPE_WARNING));
}
