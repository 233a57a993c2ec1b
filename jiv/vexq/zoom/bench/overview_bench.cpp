#include <QAction>
#include <QApplication>
#include <QGraphicsItem>
#include <stdexcept>

#include "jiv/vexq/zoom/vexq_graphics_view.h"
#include "testing/benchmark.h"

namespace {

class COUNTING_ITEM : public QGraphicsRectItem {
public:
    COUNTING_ITEM() : QGraphicsRectItem(0, 0, 3000, 1500) {}
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override { ++m_paints; }
    int m_paints = 0;
};

void run_event_loop(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        QApplication::processEvents();
    }
}

double count_idle_paints() {
    static int count = 3;
    static char name[] = "bench", option[] = "-platform", platform[] = "offscreen";
    static char* arguments[] = {name, option, platform, nullptr};
    const auto application = qApp == nullptr ? std::make_unique<QApplication>(count, arguments) : nullptr;

    VEXQ_GRAPHICS_SCENE scene;
    auto* item = new COUNTING_ITEM;
    scene.addItem(item);
    VEXQ_GRAPHICS_VIEW view;
    view.setScene(&scene);
    view.create_birds_eye_view();
    view.show();
    view.get_birds_eye_view_action()->trigger();
    run_event_loop(20);
    if (item->m_paints == 0) {
        throw std::runtime_error("wrong result: the overview never painted the item");
    }

    item->m_paints = 0;
    run_event_loop(1000);
    return item->m_paints;
}

const brenvox_testing::LIMIT_CASE idle_overview("idle overview", 0, "paints", count_idle_paints);

}  // namespace
