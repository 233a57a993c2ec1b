#include "jiv/vexq/tests/stand_in_modules.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

#include "testing/files.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace brenvox_testing {
namespace {

QString requested_file;
int open_loads = 0;

THR_DRL_HANDLE load(const char* file_name) {
    requested_file = QFileInfo(file_name).fileName();
    ++open_loads;
    return reinterpret_cast<THR_DRL_HANDLE>(dlopen(staged_file("libvexq_stand_in.so").c_str(), RTLD_NOW));
}

int unload(THR_DRL_HANDLE /*library*/) {
    --open_loads;
    return 1;
}

}  // namespace

STAND_IN_MODULES::STAND_IN_MODULES() : m_loads_before(open_loads) {
    requested_file.clear();
    take_calls();
    thr_drl_register_funcs(load, unload);
}

STAND_IN_MODULES::~STAND_IN_MODULES() {
    thr_drl_register_funcs(nullptr, nullptr);
}

QStringList STAND_IN_MODULES::take_calls() {
    const QStringList calls = qApp->property("module_calls").toStringList();
    qApp->setProperty("module_calls", {});
    return calls;
}

QString STAND_IN_MODULES::last_file() {
    return requested_file;
}

int STAND_IN_MODULES::load_count() const {
    return open_loads - m_loads_before;
}

}  // namespace brenvox_testing
