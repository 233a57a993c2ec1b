extern "C" [[gnu::visibility("default")]] int test_module_answer() {
    return 42;
}
