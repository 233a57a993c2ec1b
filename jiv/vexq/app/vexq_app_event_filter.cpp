#include "jiv/vexq/app/internal/vexq_app_event_filter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <algorithm>
#include <array>

namespace {

constexpr std::array WATCHED_TYPES = {
    QEvent::ApplicationStateChange,
    QEvent::ContextMenu,
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseMove,
    QEvent::MouseButtonDblClick,
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseMove,
    QEvent::ShortcutOverride,
    QEvent::Wheel,
};

QJsonObject to_json(QPointF point) {
    return {{"x", point.x()}, {"y", point.y()}};
}

bool is_typing_a_secret() {
    const auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field != nullptr && field->echoMode() != QLineEdit::Normal;
}

void add_members(QJsonObject& json, const QInputEvent& event) {
    json["modifiers"] = static_cast<int>(event.modifiers());
    json["timestamp"] = static_cast<qint64>(event.timestamp());
}

void add_members(QJsonObject& json, const QContextMenuEvent& event) {
    json["globalPos"] = to_json(event.globalPos());
    json["pos"] = to_json(event.pos());
    json["reason"] = static_cast<int>(event.reason());
}

void add_members(QJsonObject& json, const QKeyEvent& event) {
    const bool is_secret = is_typing_a_secret();
    json["count"] = event.count();
    json["isAutoRepeat"] = event.isAutoRepeat();
    json["key"] = is_secret ? 0 : event.key();
    json["text"] = is_secret ? QString() : event.text();
}

void add_members(QJsonObject& json, const QMouseEvent& event) {
    json["globalPos"] = to_json(event.globalPos());
    json["pos"] = to_json(event.pos());
    json["localPos"] = to_json(event.localPos());
    json["button"] = static_cast<int>(event.button());
    json["buttons"] = static_cast<int>(event.buttons());
}

void add_members(QJsonObject& json, const QWheelEvent& event) {
    json["globalPosF"] = to_json(event.globalPosition());
    json["posf"] = to_json(event.position());
    json["pixelDelta"] = to_json(event.pixelDelta());
    json["angleDelta"] = to_json(event.angleDelta());
    json["buttons"] = static_cast<int>(event.buttons());
}

template <class EVENT>
void add_members_if(QJsonObject& json, const QEvent& event) {
    if (const auto* specific = dynamic_cast<const EVENT*>(&event)) {
        add_members(json, *specific);
    }
}

QJsonObject to_json(const QEvent& event) {
    QJsonObject json{{"eventType", static_cast<int>(event.type())},
                     {"eventTypeString", QMetaEnum::fromType<QEvent::Type>().valueToKey(event.type())}};
    add_members_if<QInputEvent>(json, event);
    add_members_if<QContextMenuEvent>(json, event);
    add_members_if<QKeyEvent>(json, event);
    add_members_if<QMouseEvent>(json, event);
    add_members_if<QWheelEvent>(json, event);
    return json;
}

QJsonObject to_json(const QObject& object) {
    QString name_path;
    QString class_path;
    for (const QObject* step = &object; step != nullptr; step = step->parent()) {
        name_path.prepend(step->objectName()).prepend('/');
        class_path.prepend(step->metaObject()->className()).prepend('/');
    }
    return {{"objectName", object.objectName()},
            {"className", object.metaObject()->className()},
            {"objectNamePath", name_path},
            {"classNamePath", class_path}};
}

}  // namespace

VEXQ_APP_EVENT_FILTER::VEXQ_APP_EVENT_FILTER(QObject* parent)
    : QObject(parent), m_is_enabled(qEnvironmentVariableIsSet("BRENVOX_EVENT_LOGGING")) {
    if (!m_is_enabled) {
        return;
    }
    m_has_file = create_log_file();
    if (m_has_file) {
        m_start_time = QDateTime::currentMSecsSinceEpoch();
    }
}

bool VEXQ_APP_EVENT_FILTER::create_log_file() {
    constexpr int MOST_SUFFIXES = 1000;
    // The name is absolute because the file dialogs change the current directory. It changes once a second, so runs
    // that start within a second of each other, or of a killed one, find it taken, and each writes a file of its own.
    const QString time = QDateTime::currentDateTime().toString(Qt::ISODate).replace(':', '-');
    const QString stem = QDir::current().filePath(QApplication::applicationName() + "_event_log_" + time);
    for (int suffix = 0; suffix < MOST_SUFFIXES; ++suffix) {
        m_log_file.setFileName(stem + (suffix == 0 ? QString() : '_' + QString::number(suffix)) + ".json");
        // Kept open for the whole run: the name may lead elsewhere later, the file stays this run's own.
        if (m_log_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (m_log_file.write("[") == 1 && m_log_file.flush()) {
                return true;
            }
            m_log_file.close();
            return false;
        }
        const QFileInfo taken(m_log_file.fileName());
        if (!taken.exists() && !taken.isSymLink()) {
            return false;  // the directory refuses, whatever the name
        }
    }
    return false;
}

VEXQ_APP_EVENT_FILTER::~VEXQ_APP_EVENT_FILTER() {
    if (m_is_enabled) {
        append("]");
    }
}

bool VEXQ_APP_EVENT_FILTER::eventFilter(QObject* watched, QEvent* event) {
    if (m_is_enabled && std::ranges::count(WATCHED_TYPES, event->type()) != 0) {
        log_event(*watched, *event);
    }
    return event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) != nullptr;
}

void VEXQ_APP_EVENT_FILTER::log_event(const QObject& receiver, const QEvent& event) {
    const QJsonObject record{{"timedelta", QDateTime::currentMSecsSinceEpoch() - m_start_time},
                             {"event", to_json(event)},
                             {"object", to_json(receiver)}};
    if (append((m_is_first_record ? "" : ",") + QJsonDocument(record).toJson())) {
        m_is_first_record = false;
    }
}

bool VEXQ_APP_EVENT_FILTER::append(const QByteArray& text) {
    // Flushed at once, so that a killed process loses nothing but the closing bracket.
    return m_has_file && m_log_file.write(text) == text.size() && m_log_file.flush();
}
