#include "trelk/nuk/msg/report/msg_scoped_report.h"

#include <gmock/gmock.h>

#include <optional>
#include <stdexcept>

#include "testing/internal_error.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

namespace {

using namespace sample;
using testing::ElementsAre;

TEST(ScopedReport, StandsInAndCarriesErrorsAndCriticalWarningsOver) {
    MSG_DISPLAY_SPY spy;
    {
        MSG_SCOPED_REPORT scoped(&spy);
        tree(error(1, "e"), error(1, "e"), message(MSG_TYPE_CRITICAL_WARNING, 2, "cw"), warning(3, "w"))->post();
        EXPECT_EQ(count(scoped, MSG_TYPE_WARNING), 2);
    }
    EXPECT_EQ(spy.size(), 4);
    MSG_REPORT& basic = *msg_get_basic_report();
    EXPECT_EQ(msg_get_default_report(), &basic);
    EXPECT_EQ(count(basic, MSG_TYPE_ERROR), 2);
    EXPECT_EQ(count(basic, MSG_TYPE_CRITICAL_WARNING), 1);
    EXPECT_EQ(count(basic, MSG_TYPE_WARNING), 1);
}

TEST(ScopedReport, ADestroyedReportIsForgotten) {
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
