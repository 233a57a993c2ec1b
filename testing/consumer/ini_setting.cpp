// Asks the memory library for a setting, which the INI library answers while it is loaded: the program names that
// library but calls none of its functions.
#include <cstdio>

#include "trelk/nuk/mem/mem_settings.h"

int main() {
    std::puts(mem_cfg_is_on("consumer_switch", false) ? "on" : "off");
}
