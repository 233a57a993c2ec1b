#pragma once

// Gives a new widget or layout its object name, and hands it back: vexq_named("title", new QLabel(this)).
template <class OBJECT>
OBJECT* vexq_named(const char* name, OBJECT* object) {
    object->setObjectName(name);
    return object;
}
