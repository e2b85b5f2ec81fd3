// --shortest and --table: the solver library's answers written as text or as one JSON object
// (a table: one JSON line a puzzle).
#include "tools/reports.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "solver/shortest.h"
#include "tools/output.h"
#include "tools/process.h"
#include "tools/puzzle_text.h"

namespace {

std::string Minutes(int minutes) {
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// The time part of a timed puzzle's answer, as JSON members (leading comma) or text lines.
std::string TimeJson(const solver::StateSpace& puzzle, const solver::ShortestAnswer& answer,
                     bool bigAsString) {
  const auto limit = puzzle.Described().timeLimit;
  std::string json =
      ",\"minimum_time\":" + (answer.minimumTime ? std::to_string(*answer.minimumTime) : "null") +
      ",\"fastest_solutions\":" + JsonCount(answer.fastestSolutions.ToString(), bigAsString) +
      ",\"time_limit\":" + (limit ? std::to_string(*limit) : "null");
  if (limit)
    json += std::string(",\"within_time_limit\":") +
            (answer.minimumTime && *answer.minimumTime <= *limit ? "true" : "false");
  return json;
}

void PrintTimed(const solver::StateSpace& puzzle, const solver::ShortestAnswer& answer) {
  const auto limit = puzzle.Described().timeLimit;
  std::printf(
      "Minimum time: %s (the fastest schedules; a crossing takes its slowest person's time)\n",
      Minutes(*answer.minimumTime).c_str());
  std::printf("Fastest solutions: %s\n", answer.fastestSolutions.ToString().c_str());
  if (limit) {
    if (*answer.minimumTime <= *limit)
      std::printf("Time limit: %s, met\n", Minutes(*limit).c_str());
    else
      std::printf("Time limit: %s: none within %s\n", Minutes(*limit).c_str(),
                  Minutes(*limit).c_str());
  }
  std::printf("First fastest solution (%s, %s%s):\n",
              CrossingsText(static_cast<long long>(answer.fastest.size())).c_str(),
              Minutes(*answer.minimumTime).c_str(),
              answer.fastestRepeats ? "; it repeats an arrangement" : "");
  WriteRows(LayoutOf(puzzle, static_cast<int>(answer.fastest.size())),
            RowsOf(puzzle, answer.fastest));
}

}  // namespace

void PrintShortest(const solver::StateSpace& puzzle, const Request& request) {
  const solver::ShortestAnswer answer =
      solver::Shortest(puzzle, solver::defaultCountLimit, request.noRepeat);
  const bool timed = puzzle.Timed();
  const bool state = request.noRepeat == solver::NoRepeat::State;
  const std::string notCounted =
      "more than " + std::to_string(solver::defaultCountLimit) + " shortest solutions";
  // The first solution reported: the first fastest in a timed puzzle, else the first shortest.
  const SolutionRows first = RowsOf(puzzle, timed ? answer.fastest : answer.first);
  if (request.json) {
    const auto count = [&request](const solver::BigCount& n) {
      return JsonCount(n.ToString(), request.bigAsString);
    };
    std::printf(
        "{%s,\"no_repeat\":%s,\"minimum_crossings\":%s,\"shortest_solutions\":%s,"
        "\"shortest_without_repeats\":%s,\"not_counted_because\":%s%s,\"first\":%s}\n",
        PuzzleJson(puzzle).c_str(), JsonString(solver::NoRepeatName(request.noRepeat)).c_str(),
        answer.minimumCrossings ? std::to_string(*answer.minimumCrossings).c_str() : "null",
        count(answer.shortestSolutions).c_str(),
        answer.withoutRepeats ? count(*answer.withoutRepeats).c_str() : "null",
        answer.withoutRepeats ? "null" : JsonString(notCounted).c_str(),
        timed ? TimeJson(puzzle, answer, request.bigAsString).c_str() : "",
        answer.minimumCrossings ? SolutionJson(first).c_str() : "null");
  } else if (!answer.minimumCrossings) {
    std::printf("%s\nno solution\n", PuzzleText(puzzle).c_str());
  } else {
    std::printf("%s\nMinimum crossings: %d\nShortest solutions: %s\n", PuzzleText(puzzle).c_str(),
                *answer.minimumCrossings, answer.shortestSolutions.ToString().c_str());
    const char* without = state ? "Without a repeated state" : "Without a repeated arrangement";
    if (answer.withoutRepeats)
      std::printf("%s: %s\n", without, answer.withoutRepeats->ToString().c_str());
    else
      std::printf("%s: not counted (%s)\n", without, notCounted.c_str());
    if (timed) {
      PrintTimed(puzzle, answer);
    } else {
      std::printf("First shortest solution%s:\n",
                  answer.firstRepeats ? " (it repeats an arrangement)" : "");
      WriteRows(LayoutOf(puzzle, *answer.minimumCrossings), first);
    }
  }
  CheckOutput();
}

void PrintTable(const Request& request) {
  const std::string familyName = solver::FamilyName(request.family);
  const std::size_t nWidth = std::max(familyName.size(), std::to_string(request.n.high).size());
  std::string heading = std::string(nWidth - familyName.size(), ' ') + familyName;
  std::vector<std::size_t> widths;
  for (int boat = request.boat.low; boat <= request.boat.high; ++boat) {
    const std::string title = "boat " + std::to_string(boat);
    widths.push_back(title.size());
    heading += "  " + title;
  }
  if (!request.json) std::printf("%s\n", heading.c_str());
  for (int n = request.n.low; n <= request.n.high; ++n) {
    std::string row = std::to_string(n);
    row.insert(0, nWidth - row.size(), ' ');
    for (int boat = request.boat.low; boat <= request.boat.high; ++boat) {
      const solver::StateSpace puzzle(solver::Description{request.family, n, boat},
                                      solver::StateSpace::Scope::minimumOnly);
      const std::optional<int> minimum = puzzle.MinimumCrossings();
      const std::string cell = minimum ? std::to_string(*minimum) : "-";
      if (request.json)
        std::printf("{%s,\"minimum_crossings\":%s}\n", PuzzleJson(puzzle).c_str(),
                    minimum ? cell.c_str() : "null");
      row += "  " +
             std::string(widths[static_cast<std::size_t>(boat - request.boat.low)] - cell.size(),
                         ' ') +
             cell;
    }
    if (!request.json) std::printf("%s\n", row.c_str());
    CheckOutput();  // each row as it is done
  }
}
