#pragma once

#include <QStringList>

namespace brenvox_testing {

// While it lives, whatever library is loaded by name is really plugin/stand_in.cpp, which plays the help module, the
// web-page module, a dock plug-in and the module of option pages.
class STAND_IN_MODULES {
public:
    STAND_IN_MODULES();
    ~STAND_IN_MODULES();
    STAND_IN_MODULES(const STAND_IN_MODULES&) = delete;
    STAND_IN_MODULES& operator=(const STAND_IN_MODULES&) = delete;

    // What has been asked of it since the last call, such as "help Options" or "page 11".
    static QStringList take_calls();

    // The file name that was last asked for while this object lives, and the loads since it was made that have not
    // been matched by an unload. Loads that an earlier test left open are not this one's.
    static QString last_file();
    int load_count() const;

private:
    int m_loads_before;
};

}  // namespace brenvox_testing
