// Shortest: the shortest answers of a puzzle from its graph of shortest paths (ShortestPaths),
// with the fastest schedules of a timed one.
#include "solver/shortest.h"

#include "solver/fastest.h"
#include "solver/shortest_paths.h"

namespace solver {

ShortestAnswer Shortest(const StateSpace& puzzle, std::uint64_t countLimit, NoRepeat rule) {
  ShortestAnswer answer;
  ShortestPaths paths(puzzle);
  if (!paths.Solvable()) {
    answer.withoutRepeats = BigCount();
    return answer;
  }
  answer.minimumCrossings = static_cast<int>(paths.Length());
  answer.shortestSolutions = paths.CountAll();
  if (rule == NoRepeat::State) {
    answer.withoutRepeats = answer.shortestSolutions;
    answer.first = paths.FirstInLoadOrder();
    if (puzzle.Timed()) Fastest(puzzle, answer, rule);
    return answer;
  }
  if (answer.shortestSolutions <= BigCount(countLimit))
    answer.withoutRepeats = paths.CountWithoutRepeats();
  answer.first = paths.First(answer.firstRepeats);
  if (puzzle.Timed()) Fastest(puzzle, answer, rule);
  return answer;
}

}  // namespace solver
