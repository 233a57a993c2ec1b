// Dies of a fault, in a program that names the error library but calls none of its functions: the library's report
// must still be written.
#include <csignal>

int main() {
    std::raise(SIGSEGV);
}
