// Linked with both copies of the gauge library, so that they load with the program.
#include "trelk/nuk/pdb/tests/programs/gauge_libraries.h"

int main() {
    const GAUGE_LIBRARY a("libpdb_gauge_a.so", RTLD_NOW | RTLD_NOLOAD);
    const GAUGE_LIBRARY b("libpdb_gauge_b.so", RTLD_NOW | RTLD_NOLOAD);
    exchange_gauges(a, b);
}
