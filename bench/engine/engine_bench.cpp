// Benchmarks of the search: a whole enumeration from a reset, and its slowest single step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"

namespace {

// Move tests in one enumeration, from a reset to exhaustion. The shipped engine does not count
// them; the engine tests pin this figure with the counting build.
constexpr double moveTestsPerEnumeration = 75'030;
constexpr int stepsPerEnumeration = 1561;  // 1560 solutions, then exhaustion

void StartEngine() {
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
}

void FullEnumeration(benchmark::State& state) {
  StartEngine();
  for (auto _ : state) {
    ResetSearch();
    TSearchStatus status = ssStart;
    do status = NextSolution(status);
    while (status == ssFound);
    benchmark::DoNotOptimize(status);
    benchmark::ClobberMemory();
  }
  const double moveTests = moveTestsPerEnumeration * static_cast<double>(state.iterations());
  state.counters["per_move_test"] =
      benchmark::Counter(moveTests, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["per_step"] =
      benchmark::Counter(stepsPerEnumeration * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullEnumeration)->Unit(benchmark::kMicrosecond);

// The number (1-based) of the step that takes longest: each step timed over many enumerations,
// keeping its fastest time so that interruptions do not count.
int SlowestStepNumber() {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::duration> fastest(stepsPerEnumeration, Clock::duration::max());
  StartEngine();
  for (int round = 0; round < 200; ++round) {
    ResetSearch();
    TSearchStatus status = ssStart;
    for (int k = 0; k < stepsPerEnumeration; ++k) {
      const auto start = Clock::now();
      status = NextSolution(status);
      fastest[k] = std::min(fastest[k], Clock::now() - start);
    }
  }
  return static_cast<int>(std::max_element(fastest.begin(), fastest.end()) - fastest.begin()) + 1;
}

void SlowestStep(benchmark::State& state) {
  static const int slowest = SlowestStepNumber();
  StartEngine();
  for (auto _ : state) {
    ResetSearch();
    TSearchStatus status = ssStart;
    for (int k = 1; k < slowest; ++k) status = NextSolution(status);
    const auto start = std::chrono::steady_clock::now();
    status = NextSolution(status);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(status);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetLabel("step " + std::to_string(slowest) + " of " + std::to_string(stepsPerEnumeration));
}
// Each iteration replays the steps before the slowest one untimed, so a fixed count of
// iterations keeps the run short (the manual time alone would ask for far more).
BENCHMARK(SlowestStep)->UseManualTime()->Iterations(20'000)->Unit(benchmark::kNanosecond);

}  // namespace
