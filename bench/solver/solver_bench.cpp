// Benchmarks of the solver library: the table, the shortest answers named as targets, a
// whole listing of the program's puzzle (to set beside the engine's FullEnumeration), and
// counting against a plain recursive search written here.
#include <benchmark/benchmark.h>

#include <vector>

#include "solver/counter.h"
#include "solver/lister.h"
#include "solver/shortest.h"

namespace {

using solver::Family;

// Every puzzle of a table, from its description to its minimum crossings, as --table builds
// them (the search for the minimum alone).
void Table(benchmark::State& state, Family family, int nHigh) {
  for (auto _ : state) {
    int sum = 0;
    for (int n = 1; n <= nHigh; ++n) {
      for (int boat = 2; boat <= 4; ++boat) {
        const solver::StateSpace puzzle({family, n, boat}, solver::StateSpace::Scope::minimumOnly);
        sum += puzzle.MinimumCrossings().value_or(0);
      }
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
    const solver::StateSpace puzzle({family, n, boat});
    const solver::ShortestAnswer answer = solver::Shortest(puzzle);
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
  const solver::StateSpace puzzle({Family::Couples, 3, 2});
  for (auto _ : state) {
    solver::Lister lister(puzzle, 20);
    int found = 0;
    while (lister.Next() == solver::Lister::Status::Found) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(ListThreeCouples)->Unit(benchmark::kMicrosecond);

// Counting the solutions of at most 20 crossings of 3 couples with a boat of 5 (106,995,546 of
// them) three ways, side by side: the plain recursive depth-first count a user would write (no
// arrangement twice, a depth limit, nothing else), the Counter behind --count and --stats, and
// the resumable Lister that stops at every solution (what --count used before).
struct PlainCount {
  const solver::StateSpace& puzzle;
  std::uint32_t limit;
  std::vector<std::uint8_t> seen;
  std::uint64_t found = 0;

  void From(solver::StateSpace::StateId s, std::uint32_t depth) {
    for (const solver::StateSpace::Move& move : puzzle.Moves(s)) {
      const std::uint32_t rank = solver::StateSpace::Rank(move.to);
      if (seen[rank] != 0) continue;
      if (move.to == puzzle.Goal()) {
        ++found;
        continue;
      }
      if (depth + 1 == limit) continue;
      seen[rank] = 1;
      From(move.to, depth + 1);
      seen[rank] = 0;
    }
  }
};

constexpr solver::Description countedPuzzle{Family::Couples, 3, 5};
constexpr int countedLimit = 20;

void CountPlainRecursive(benchmark::State& state) {
  const solver::StateSpace puzzle(countedPuzzle);
  for (auto _ : state) {
    PlainCount count{puzzle, countedLimit, std::vector<std::uint8_t>(puzzle.RankSlots(), 0)};
    count.seen[solver::StateSpace::Rank(puzzle.Start())] = 1;
    count.From(puzzle.Start(), 0);
    if (count.found != 106'995'546) state.SkipWithError("wrong count");
  }
}
BENCHMARK(CountPlainRecursive)->Unit(benchmark::kMillisecond)->Iterations(1);

void CountCounter(benchmark::State& state) {
  const solver::StateSpace puzzle(countedPuzzle);
  for (auto _ : state) {
    solver::Counter counter(puzzle, countedLimit);
    counter.Run();
    if (counter.Total() != solver::BigCount(106'995'546)) state.SkipWithError("wrong count");
  }
}
BENCHMARK(CountCounter)->Unit(benchmark::kMillisecond)->Iterations(1);

void CountLister(benchmark::State& state) {
  const solver::StateSpace puzzle(countedPuzzle);
  for (auto _ : state) {
    solver::Lister lister(puzzle, countedLimit);
    std::uint64_t found = 0;
    while (lister.Next() == solver::Lister::Status::Found) ++found;
    if (found != 106'995'546) state.SkipWithError("wrong count");
  }
}
BENCHMARK(CountLister)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
