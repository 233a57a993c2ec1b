// Cases whose rounds the harness test can see: each body notes its side in the file "order", once a call.
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "testing/benchmark.h"

namespace {

using namespace brenvox_testing;

// Long enough for one iteration to fill a round, so that a side runs once a round.
void note(char side) {
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    std::ofstream("order", std::ios::app) << side;
}

void ours(benchmark::State& state) {
    for (auto _ : state) {
        note('o');
    }
}

void baseline(benchmark::State& state) {
    for (auto _ : state) {
        note('b');
    }
}

// Right in every round but the third.
void wrong_once(benchmark::State& state) {
    static int calls = 0;
    for (auto _ : state) {
        note('w');
    }
    benchmark_check(state, ++calls != 3, "the third round's result");
}

// A baseline that is right in every round but the second.
void baseline_wrong_once(benchmark::State& state) {
    static int calls = 0;
    for (auto _ : state) {
        note('b');
    }
    benchmark_check(state, ++calls != 2, "the second round's result");
}

// A figure measured once a round; the fourth measurement fails.
double limit_wrong_once() {
    static int calls = 0;
    std::ofstream("order", std::ios::app) << 'l';
    if (++calls == 4) {
        throw std::runtime_error("wrong result: the fourth figure");
    }
    return 1;
}

double limit_right() {
    std::ofstream("order", std::ios::app) << 'l';
    return 1;
}

const RATIO_CASE turns("turns", 2, ours, baseline);
const RATIO_CASE wrong_baseline("wrong baseline", 2, ours, baseline_wrong_once);
const LIMIT_CASE limit("measured limit", 2, "units", limit_right);
const LIMIT_CASE wrong_limit("failing limit", 2, "units", limit_wrong_once);
const RATIO_CASE one_wrong_round("one wrong round", 2, wrong_once, baseline);

}  // namespace
