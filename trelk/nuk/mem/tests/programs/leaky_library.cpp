// Built twice, as two libraries that leak in the common ways.

#include <cstdlib>
#include <new>
#include <vector>

namespace {

void* volatile g_last_block;

}  // namespace

extern "C" __attribute__((visibility("default"))) void leak() {
    alignas(std::vector<int>) static char room[sizeof(std::vector<int>)];
    g_last_block = std::malloc(1024);
    g_last_block = std::calloc(1, 512);
    g_last_block = new char[2048];
    g_last_block = (new (room) std::vector<int>(1024))->data();
}
