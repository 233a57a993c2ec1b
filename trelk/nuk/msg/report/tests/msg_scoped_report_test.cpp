#include "trelk/nuk/msg/report/msg_scoped_report.h"

#include <gmock/gmock.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/wait_until.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

namespace {

using namespace sample;
using brenvox_testing::read_file;
using brenvox_testing::write_file;
using testing::ElementsAre;

// The basic report lives as long as the process and counts what every test posted to the default report: these tests
// start it from none and give it back its counts.
struct ScopedReport : testing::Test {
    void SetUp() override {
        for (int type = 0; type < MSG_TYPE_INVALID; ++type) {
            saved.push_back(count(basic, MSG_POST_TYPE(type)));
            basic.set_message_count(MSG_POST_TYPE(type), 0);
        }
    }
    void TearDown() override {
        for (int type = 0; type < MSG_TYPE_INVALID; ++type) {
            basic.set_message_count(MSG_POST_TYPE(type), saved[type]);
        }
    }
    MSG_REPORT& basic = *msg_get_basic_report();
    std::vector<int> saved;
};

TEST_F(ScopedReport, StandsInAndCarriesErrorsAndCriticalWarningsOver) {
    MSG_DISPLAY_SPY spy;
    {
        MSG_SCOPED_REPORT scoped(&spy);
        tree(error(1, "e"), error(1, "e"), message(MSG_TYPE_CRITICAL_WARNING, 2, "cw"), warning(3, "w"))->post();
        EXPECT_EQ(count(scoped, MSG_TYPE_WARNING), 2);
    }
    EXPECT_EQ(spy.size(), 4);
    EXPECT_EQ(msg_get_default_report(), &basic);
    EXPECT_EQ(count(basic, MSG_TYPE_ERROR), 2);
    EXPECT_EQ(count(basic, MSG_TYPE_CRITICAL_WARNING), 1);
    EXPECT_EQ(count(basic, MSG_TYPE_WARNING), 1);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The texts of the HTML lines, with "<" and ">" as the console shows them.
std::vector<std::string> html_texts(const std::string& file) {
    std::vector<std::string> texts;
    for (const std::string& line : lines_of(read_file(file))) {
        const size_t start = line.find("\">") + 2;
        texts.push_back(line.substr(start, line.rfind("</div>") - start));
    }
    return texts;
}

TEST_F(ScopedReport, AllReportsShareOneHtmlStreamInTheOrderShown) {
    write_file("db/messages.htm", "stale\n");
    const brenvox_testing::CHILD_RESULT result = brenvox_testing::run_forked([] {
        cfg_set_on("msg_stream_html");
        gen_set_db_dir_path("db/");
        MSG_REPORT outer;
        msg_set_default_report(&outer);
        const auto post = [](const std::string& text) { message(MSG_TYPE_INFO, 0, text)->post(); };
        for (const char* text : {"before 1", "before 2", "before 3"}) {
            post(text);
        }
        // The stream writes twice a second, so the scoped report comes after a write.
        EXPECT_TRUE(brenvox_testing::wait_until([] {
            return brenvox_testing::file_exists("db/messages.htm") &&
                   read_file("db/messages.htm").find("before 3") != std::string::npos;
        }));
        {
            MSG_SCOPED_REPORT scoped;
            for (const char* text : {"scoped 1", "scoped 2", "scoped 3"}) {
                post(text);
            }
        }
        for (const char* text : {"after 1", "after 2", "after 3"}) {
            post(text);
        }
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&post, thread] {
                for (int count = 0; count < 500; ++count) {
                    post(std::to_string(thread) + " " + std::to_string(count));
                }
            });
        }
        threads.clear();
        outer.flush_all();
        msg_set_default_report(nullptr);
        std::fflush(stdout);
    });
    const std::vector<std::string> shown = lines_of(result.out);
    ASSERT_EQ(shown.size(), 9 + 4 * 500) << result.out.substr(0, 3000);
    EXPECT_EQ(shown[3], "Info: scoped 1");
    EXPECT_EQ(html_texts("db/messages.htm"), shown);
}

TEST_F(ScopedReport, ADestroyedReportIsForgotten) {
    auto plain = std::make_unique<MSG_REPORT>();
    EXPECT_TRUE(msg_set_default_report(plain.get()));
    {
        MSG_SCOPED_REPORT scoped;
        scoped.set_message_count(MSG_TYPE_ERROR, 1);
        plain.reset();
        EXPECT_EQ(msg_get_default_report(), &scoped);
    }
    EXPECT_EQ(msg_get_default_report(), msg_get_basic_report());
    EXPECT_EQ(count(*msg_get_basic_report(), MSG_TYPE_ERROR), 0);

    plain = std::make_unique<MSG_REPORT>();
    msg_set_default_report(plain.get());
    plain.reset();
    EXPECT_EQ(msg_get_default_report(), msg_get_basic_report());
    EXPECT_FALSE(msg_set_default_report(nullptr));
}

TEST(SplitReport, WritesToTheDatabasesOfItsWholeChain) {
    MSG_DISPLAY_SPY spy;
    auto first = std::make_unique<MSG_REPORT>();
    msg_set_default_report(first.get());
    EXPECT_EQ(first->flush_writes_and_pause(), nullptr);
    MSG_SCOPED_SPLIT_REPORT outer;
    EXPECT_NE(outer.flush_writes_and_pause(), nullptr);
    first->set_report_file(FIO_PATH("first.zmsg"));
    outer.set_report_file(FIO_PATH("outer.zmsg"));
    {
        MSG_SCOPED_SPLIT_REPORT inner(&spy);
        inner.set_report_file(FIO_PATH("inner.zmsg"));
        EXPECT_THAT(inner.get_reports(), ElementsAre(first.get(), &outer, &inner));
        error(1, "everywhere")->post();
        EXPECT_EQ(spy.size(), 1);
        for (const char* file : {"first.zmsg", "outer.zmsg", "inner.zmsg"}) {
            EXPECT_THAT(texts_in(file), ElementsAre("everywhere")) << file;
        }
        first.reset();
        EXPECT_THAT(inner.get_reports(), ElementsAre(&outer, &inner));
    }
    EXPECT_EQ(msg_get_default_report(), &outer) << "only the report that died is forgotten";
    EXPECT_EQ(count(outer, MSG_TYPE_ERROR), 1);
}

struct OBSERVER : MSG_REPORT_OBSERVER_IFACE {
    explicit OBSERVER(std::function<void(MSG_REPORT*)> action) : action(std::move(action)) {}
    void restore_null(MSG_REPORT* report) override { action(report); }
    std::function<void(MSG_REPORT*)> action;
};

TEST(ReportObserver, IsToldOnceUnlessItWentFirst) {
    std::vector<MSG_REPORT*> told;
    const auto tell = [&](MSG_REPORT* report) { told.push_back(report); };
    auto early = std::make_unique<OBSERVER>(tell);
    auto doomed = std::make_unique<OBSERVER>(tell);
    OBSERVER survivor(tell);
    OBSERVER destroyer([&](MSG_REPORT*) { doomed.reset(); });
    OBSERVER thrower([](MSG_REPORT*) { throw std::runtime_error("ignored"); });

    std::optional<MSG_REPORT> report(std::in_place);
    MSG_REPORT* const address = &*report;
    for (OBSERVER* observer : {early.get(), &destroyer, doomed.get(), &survivor, &survivor, &thrower}) {
        report->attach(observer);
    }
    early.reset();
    report.reset();
    EXPECT_THAT(told, ElementsAre(address));
}

TEST(CallbackManager, AnOwnerDeletesAnObserverOfSeveralEventsOnce) {
    const auto token = std::make_shared<int>();
    {
        KTL::CALLBACK_MANAGER<OBSERVER> manager(2, true);
        auto* observer = new OBSERVER([token](MSG_REPORT*) {});
        manager.attach(observer, 0);
        manager.attach(observer, 1);
        EXPECT_INTERNAL_ERROR(manager.attach(observer, 2), "e < m_num_events");
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
