// Texts that sit at the edges of the number grammar of vexq_string_cmp, for tests of its order.
#pragma once

#include <QStringList>

namespace brenvox_testing {

// Numbers spelt in every way the grammar allows and some that it does not, beside texts with digits in them; the
// first one is empty.
inline QStringList awkward_texts() {
    constexpr char AWKWARD_TEXTS[] =
        "|0|-0|+0|00|000.0|1|1.0|1.|.5|0.5|5e-1|5E-1|1e3|1000|1,000|1,0|,5|1,,0|1,000.5|"
        "-1,000|+1e+3|-|+|.|e5|1e|1e+|-1e-3|-0.001|1e400|-1e400|1e-400|0x10| 1|1 |9|10|"
        "-5|-3|-3.5|file9|file10|file010|-file|abc|Abc|abd|nan|inf|\u00e41|1\u00e4|"
        "\u22121|\u0661|12,345.678e2|9007199254740993|9007199254740992|"
        "0.1000000000000000055511151231257827|0.1|,55|1,00|1,0.5|-,12|+,1,23|1,23,4|1,234,56e1";
    return QString(AWKWARD_TEXTS).split('|');
}

}  // namespace brenvox_testing
