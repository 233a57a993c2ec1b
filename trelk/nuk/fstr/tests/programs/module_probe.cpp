#include <cstdio>

#include "trelk/nuk/fstr/fstr_executable.h"

int main() {
    std::printf("%d %d", fstr_get_module_enum(), fstr_is_brenvox_exe());
}
