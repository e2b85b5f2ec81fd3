// solver_answer: the library's answers as a whole process, for timing against the networkx
// script (compare.sh) before and besides crossings. Not shipped.
//   solver_answer shortest couples|missionaries N BOAT
//   solver_answer table couples|missionaries N1-N2 K1-K2
#include <cstdio>
#include <cstdlib>
#include <string>

#include "solver/shortest.h"

namespace {

// "3" or "1-8" as a range.
solver::Range ParseRange(const std::string& text) {
  // Splits at the first dash: "1-8" has it at index 1, so low is 1 and high is 8.
  const std::size_t dash = text.find('-');
  // A lone number fills both ends, so "3" becomes 3 to 3 and a table loop over it runs once.
  if (dash == std::string::npos) return {std::atoi(text.c_str()), std::atoi(text.c_str())};
  return {std::atoi(text.substr(0, dash).c_str()), std::atoi(text.substr(dash + 1).c_str())};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: solver_answer shortest|table couples|missionaries N BOAT\n");
    return 2;
  }
  const std::string mode = argv[1];
  // Any word other than "couples" selects missionaries.
  const solver::Family family = std::string(argv[2]) == "couples"
                                      ? solver::Family::Couples
                                      : solver::Family::Missionaries;
  // Both modes parse ranges, but shortest reads just the low ends.
  const solver::Range n = ParseRange(argv[3]), boat = ParseRange(argv[4]);
  if (mode == "shortest") {
    const solver::StateSpace puzzle({family, n.low, boat.low});
    const solver::ShortestAnswer answer = solver::Shortest(puzzle);
    // An unsolvable puzzle is a valid answer, so it exits with 0; status 2 is kept for a wrong
    // argument count.
    if (!answer.minimumCrossings) {
      std::puts("no solution");
      return 0;
    }
    std::printf("minimum %d\nshortest %s\n", *answer.minimumCrossings,
                answer.shortestSolutions.ToString().c_str());
    if (answer.withoutRepeats)
      std::printf("without repeats %s\n", answer.withoutRepeats->ToString().c_str());
    else
      std::puts("without repeats not counted");
    return 0;
  }
  // Both ends are inclusive. Each row starts with its N; boat sizes get no header, so a column's
  // position tells them.
  for (int i = n.low; i <= n.high; ++i) {
    std::printf("%4d", i);
    for (int k = boat.low; k <= boat.high; ++k) {
      // The puzzle is a temporary that ends with this statement; the optional is held by value and
      // outlives it.
      const std::optional<int> minimum = solver::StateSpace({family, i, k}).MinimumCrossings();
      if (minimum)
        std::printf(" %4d", *minimum);
      else
        std::printf(" %4s", "-");
    }
    std::putchar('\n');
  }
  return 0;
}
