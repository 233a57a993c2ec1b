#include "testing/real_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace brenvox_testing {
namespace {

constexpr int TIME_LIMIT_MS = 30000;

QString name_of(const QModelIndex& index) {
    QString name = QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        name.prepend(QStringLiteral("r%1/").arg(parent.row()));
    }
    return name;
}

void text_state(WIDGET_STATE& state, const QLineEdit& edit) {
    state.text = edit.text();
    state.cursor = edit.cursorPosition();
}

// Where the server last saw the pointer in a window, in the window's own coordinates.
struct WINDOW_POINTER : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            m_at = static_cast<QMouseEvent*>(event)->localPos().toPoint();
        }
        return false;
    }
    QPoint m_at{-1, -1};
};

QPoint global(QWidget& widget, const POINT_IN& point) {
    return widget.mapToGlobal(point(widget));
}

}  // namespace

POINT_IN middle() {
    return [](QWidget& widget) { return widget.rect().center(); };
}

POINT_IN at(QPoint point) {
    return [point](QWidget&) { return point; };
}

INPUT_STEP press_keys(std::vector<std::string> names) {
    return {.kind = INPUT_STEP::KIND::KEYS, .keys = std::move(names)};
}

INPUT_STEP type_text(std::string text) {
    return {.kind = INPUT_STEP::KIND::TYPE, .text = std::move(text)};
}

INPUT_STEP click_at(POINT_IN point, int button) {
    return {.kind = INPUT_STEP::KIND::CLICK, .point = std::move(point), .count = button};
}

INPUT_STEP click_holding(std::vector<std::string> held, POINT_IN point) {
    return {.kind = INPUT_STEP::KIND::CLICK, .keys = std::move(held), .point = std::move(point)};
}

INPUT_STEP double_click_at(POINT_IN point) {
    return {.kind = INPUT_STEP::KIND::DOUBLE_CLICK, .point = std::move(point)};
}

INPUT_STEP drag_from_to(POINT_IN from, POINT_IN to) {
    return {.kind = INPUT_STEP::KIND::DRAG, .point = std::move(from), .end = std::move(to)};
}

INPUT_STEP turn_wheel(POINT_IN point, int clicks) {
    return {.kind = INPUT_STEP::KIND::WHEEL, .point = std::move(point), .count = clicks};
}

WIDGET_STATE state_of(QWidget& widget) {
    WIDGET_STATE state;
    if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
        const QModelIndex current = view->currentIndex();
        if (current.isValid()) {
            state.current = name_of(current);
            state.text = current.data().toString();
        }
        if (const QItemSelectionModel* selection = view->selectionModel()) {
            for (const QModelIndex& index : selection->selectedIndexes()) {
                state.selection.append(name_of(index));
            }
        }
        state.selection.sort();
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        state.current = QString::number(combo->currentIndex());
        if (combo->lineEdit() != nullptr) {
            text_state(state, *combo->lineEdit());
        } else {
            state.text = combo->currentText();
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        text_state(state, *edit);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget)) {
        text_state(state, *spin->findChild<QLineEdit*>());
    } else if (auto* text = qobject_cast<QTextEdit*>(&widget)) {
        state.text = text->toPlainText();
        state.cursor = text->textCursor().position();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&widget)) {
        state.text = plain->toPlainText();
        state.cursor = plain->textCursor().position();
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        state.text = button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    } else {
        throw std::invalid_argument("no state is known for a " + std::string(widget.metaObject()->className()));
    }
    return state;
}

void PrintTo(const WIDGET_STATE& state, std::ostream* stream) {
    *stream << "{text \"" << state.text.toStdString() << "\", cursor " << state.cursor << ", current "
            << state.current.toStdString() << ", selection [" << state.selection.join(", ").toStdString() << "]}";
}

void REAL_INPUT::settle() {
    // A round trip to the server comes back after the events that the server queued for us before it.
    QGuiApplication::sync();
    QApplication::processEvents();
}

void REAL_INPUT::send(QWidget& widget, const INPUT_STEP& step) const {
    using KIND = INPUT_STEP::KIND;
    switch (step.kind) {
        case KIND::KEYS:
            m_server.key(step.keys);
            break;
        case KIND::TYPE:
            m_server.type(step.text);
            break;
        case KIND::CLICK: {
            const QPoint point = global(widget, step.point);
            const int interval = QApplication::doubleClickInterval();
            if (m_since_last_click.isValid() && m_since_last_click.elapsed() <= interval &&
                (point - m_last_click).manhattanLength() <= QApplication::startDragDistance()) {
                QTest::qWait(static_cast<int>(interval - m_since_last_click.elapsed()) + 50);
            }
            m_server.click(point.x(), point.y(), step.count, step.keys);
            m_last_click = point;
            m_since_last_click.start();
            break;
        }
        case KIND::DOUBLE_CLICK: {
            const QPoint point = global(widget, step.point);
            m_server.double_click(point.x(), point.y());
            m_last_click = point;
            m_since_last_click.start();
            break;
        }
        case KIND::DRAG: {
            const QPoint from = global(widget, step.point);
            const QPoint to = global(widget, step.end);
            const std::unique_ptr<CHILD_PROCESS> dragging = m_server.start_drag(from.x(), from.y(), to.x(), to.y());
            if (!QTest::qWaitFor([&] { return !dragging->is_running(); }, TIME_LIMIT_MS)) {
                throw std::runtime_error("the drag did not end");
            }
            break;
        }
        case KIND::WHEEL: {
            const QPoint point = global(widget, step.point);
            m_server.wheel(point.x(), point.y(), step.count);
            break;
        }
    }
    settle();
}

void REAL_INPUT::run(QWidget& widget, const std::vector<INPUT_STEP>& steps,
                     const std::function<void(std::size_t)>& after_step) const {
    QWidget& window = *widget.window();
    window.show();
    window.raise();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window, TIME_LIMIT_MS) || !QTest::qWaitForWindowActive(&window, TIME_LIMIT_MS)) {
        throw std::runtime_error("the window did not become active");
    }
    // The window manager may place a window anew each time it is shown, and Qt learns of it a little later: points
    // mapped to the screen before then miss the widget. So the pointer moves to where Qt has a point of the window
    // until the server reports the move at that very point of the window.
    WINDOW_POINTER pointer;
    window.windowHandle()->installEventFilter(&pointer);
    int nudge = 0;
    const auto placed = [&] {
        const QPoint inside = window.rect().center() + QPoint(++nudge % 2, 0);
        const QPoint on_screen = window.mapToGlobal(inside);
        // Without --sync, which waits long for a pointer that is already there; xdotool ends only once the server
        // has its request, and settle() then reads what followed.
        m_server.xdotool({"mousemove", std::to_string(on_screen.x()), std::to_string(on_screen.y())});
        settle();
        return pointer.m_at == inside;
    };
    if (!QTest::qWaitFor([&] { return placed(); }, TIME_LIMIT_MS)) {
        throw std::runtime_error("the window is not where Qt has it");
    }
    // Keys go to the widget; a click gives the focus where it lands, as it would for the user.
    const auto first_pointer = std::find_if(steps.begin(), steps.end(), [](const INPUT_STEP& step) {
        return step.kind != INPUT_STEP::KIND::KEYS && step.kind != INPUT_STEP::KIND::TYPE;
    });
    if (first_pointer != steps.begin()) {
        widget.setFocus(Qt::OtherFocusReason);
    }
    settle();
    for (std::size_t each = 0; each < steps.size(); ++each) {
        send(widget, steps[each]);
        if (after_step) {
            after_step(each);
        }
    }
}

std::pair<WIDGET_STATE, WIDGET_STATE> REAL_INPUT::side_by_side(QWidget& ours, QWidget& plain,
                                                               const std::vector<INPUT_STEP>& steps) const {
    std::pair<WIDGET_STATE, WIDGET_STATE> states;
    plain.window()->hide();
    run(ours, steps);
    states.first = state_of(ours);
    ours.window()->hide();
    run(plain, steps);
    states.second = state_of(plain);
    plain.window()->hide();
    return states;
}

std::string to_string(const DRIFT& drift) {
    std::ostringstream text;
    text << "after step " << drift.step << " of {";
    for (std::size_t each = 0; each < drift.actions.size(); ++each) {
        text << (each == 0 ? "\"" : ", \"") << drift.actions[each] << '"';
    }
    text << "}\n  ours:  ";
    PrintTo(drift.ours, &text);
    text << "\n  plain: ";
    PrintTo(drift.plain, &text);
    return text.str();
}

std::vector<WIDGET_STATE> REAL_INPUT::states_along(QWidget& widget, const std::vector<INPUT_STEP>& steps,
                                                   const INPUT_TRIAL& trial) const {
    std::vector<WIDGET_STATE> states;
    run(widget, steps, [&](std::size_t) { states.push_back(trial.state(widget)); });
    widget.hide();
    return states;
}

std::optional<DRIFT> REAL_INPUT::compare(const INPUT_TRIAL& trial, const std::vector<std::string>& actions) const {
    std::vector<INPUT_STEP> steps;
    for (const std::string& name : actions) {
        const auto action = std::find_if(trial.alphabet.begin(), trial.alphabet.end(),
                                         [&](const INPUT_ACTION& known) { return known.name == name; });
        if (action == trial.alphabet.end()) {
            throw std::invalid_argument("no action is called " + name);
        }
        steps.push_back(action->step);
    }
    const WIDGET_PAIR pair = trial.make();
    pair.plain->hide();
    const std::vector<WIDGET_STATE> ours = states_along(*pair.ours, steps, trial);
    const std::vector<WIDGET_STATE> plain = states_along(*pair.plain, steps, trial);
    for (std::size_t step = 0; step < steps.size(); ++step) {
        if (ours[step] != plain[step]) {
            return DRIFT{.actions = actions, .step = step, .ours = ours[step], .plain = plain[step]};
        }
    }
    return std::nullopt;
}

// Leaves out ever smaller runs of actions as long as the rest still drifts, and what follows the drift.
std::optional<DRIFT> REAL_INPUT::shrink(const INPUT_TRIAL& trial, DRIFT drift) const {
    const auto cut_after_drift = [](DRIFT& found) { found.actions.resize(found.step + 1); };
    cut_after_drift(drift);
    for (std::size_t run_length = std::max<std::size_t>(drift.actions.size() / 2, 1); run_length > 0; run_length /= 2) {
        for (std::size_t start = 0; start < drift.actions.size() && drift.actions.size() > 1;) {
            std::vector<std::string> fewer = drift.actions;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(start),
                        fewer.begin() + static_cast<std::ptrdiff_t>(std::min(start + run_length, fewer.size())));
            if (std::optional<DRIFT> still = fewer.empty() ? std::nullopt : compare(trial, fewer)) {
                drift = std::move(*still);
                cut_after_drift(drift);
            } else {
                start += run_length;
            }
        }
    }
    return drift;
}

std::optional<DRIFT> REAL_INPUT::find_drift(const INPUT_TRIAL& trial, unsigned int seed, int sequences,
                                            int length) const {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> any(0, trial.alphabet.size() - 1);
    for (int sequence = 0; sequence < sequences; ++sequence) {
        std::vector<std::string> actions;
        for (int step = 0; step < length; ++step) {
            actions.push_back(trial.alphabet[any(random)].name);
        }
        if (std::optional<DRIFT> drift = compare(trial, actions)) {
            return shrink(trial, std::move(*drift));
        }
    }
    return std::nullopt;
}

}  // namespace brenvox_testing
