// Benchmarks of the variants library: the table, the shortest answers named as targets, and a
// whole listing of the program's puzzle (to set beside the engine's FullEnumeration).
#include <benchmark/benchmark.h>

#include "variants/lister.h"
#include "variants/shortest.h"

namespace {

using variants::Family;

// Every puzzle of a table, from its description to its minimum crossings.
void Table(benchmark::State& state, Family family, int nHigh) {
  for (auto _ : state) {
    int sum = 0;
    for (int n = 1; n <= nHigh; ++n) {
      for (int boat = 2; boat <= 4; ++boat)
        sum += variants::Puzzle({family, n, boat}).MinimumCrossings().value_or(0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK_CAPTURE(Table, couples_1_8_boat_2_4, Family::Couples, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Table, missionaries_1_20_boat_2_4, Family::Missionaries, 20)
    ->Unit(benchmark::kMillisecond);

// Shortest: the puzzle built from its description, then every answer.
void Shortest(benchmark::State& state, Family family, int n, int boat) {
  for (auto _ : state) {
    const variants::Puzzle puzzle({family, n, boat});
    const variants::ShortestAnswer answer = variants::Shortest(puzzle);
    benchmark::DoNotOptimize(answer.first.data());
  }
}
BENCHMARK_CAPTURE(Shortest, couples_6_boat_4, Family::Couples, 6, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shortest, couples_8_boat_4, Family::Couples, 8, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shortest, couples_10_boat_6, Family::Couples, 10, 6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shortest, missionaries_200_boat_4, Family::Missionaries, 200, 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shortest, missionaries_1000_boat_4, Family::Missionaries, 1000, 4)
    ->Unit(benchmark::kMillisecond);

// The 1560 solutions of 3 couples with a boat of 2, at most 20 crossings.
void ListThreeCouples(benchmark::State& state) {
  const variants::Puzzle puzzle({Family::Couples, 3, 2});
  for (auto _ : state) {
    variants::Lister lister(puzzle, 20);
    int found = 0;
    while (lister.Next() == variants::Lister::Status::Found) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(ListThreeCouples)->Unit(benchmark::kMicrosecond);

}  // namespace
