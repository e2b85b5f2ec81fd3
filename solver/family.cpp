// The families' names, supported sizes and messages; each family's definition is in its own
// file under solver/families/.
#include "solver/family.h"

#include <algorithm>
#include <stdexcept>

namespace solver {

namespace {

// Supported sizes, by family and mode. Couples: the state space is about 3 * 2^n arrangements and
// a boat of k has up to sum C(2n, i) loads (i <= k); missionaries: 3n + 1 arrangements.
struct LimitRow {
  Family family;
  Mode mode;
  Limits limits;
};
constexpr LimitRow limitTable[] = {
    {Family::Couples, Mode::List, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Shortest, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Table, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Graph, {{1, 10}, {1, 6}}},
    {Family::Missionaries, Mode::List, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Shortest, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Table, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Graph, {{1, 1000}, {1, 100}}},
};

// The widest limits over every mode: what a StateSpace can be built for.
Limits AnyModeLimits(Family family) {
  Limits widest{{1 << 30, 0}, {1 << 30, 0}};
  for (const LimitRow& row : limitTable) {
    if (row.family != family) continue;
    widest.n.low = std::min(widest.n.low, row.limits.n.low);
    widest.n.high = std::max(widest.n.high, row.limits.n.high);
    widest.boat.low = std::min(widest.boat.low, row.limits.boat.low);
    widest.boat.high = std::max(widest.boat.high, row.limits.boat.high);
  }
  return widest;
}

std::string ProblemWith(const Description& puzzle, const Limits& limits) {
  if (!limits.n.Contains(puzzle.n)) {
    const char* what = puzzle.family == Family::Couples
                           ? "the number of couples"
                           : "the number of missionaries (and of cannibals)";
    return std::string(what) + " must be from " + std::to_string(limits.n.low) + " to " +
           std::to_string(limits.n.high) + " (not " + std::to_string(puzzle.n) + ")";
  }
  if (!limits.boat.Contains(puzzle.boat)) {
    return "the boat must hold from " + std::to_string(limits.boat.low) + " to " +
           std::to_string(limits.boat.high) + " persons (not " + std::to_string(puzzle.boat) + ")";
  }
  return {};
}

}  // namespace

const char* FamilyName(Family family) {
  return family == Family::Couples ? "couples" : "missionaries";
}

Limits SupportedLimits(Family family, Mode mode) {
  for (const LimitRow& row : limitTable) {
    if (row.family == family && row.mode == mode) return row.limits;
  }
  return {{1, 0}, {1, 0}};
}

std::string Problem(const Description& puzzle, Mode mode) {
  return ProblemWith(puzzle, SupportedLimits(puzzle.family, mode));
}

Definition Define(const Description& puzzle) {
  if (const std::string problem = ProblemWith(puzzle, AnyModeLimits(puzzle.family));
      !problem.empty())
    throw std::invalid_argument(problem);
  return puzzle.family == Family::Couples ? CouplesDefinition(puzzle.n, puzzle.boat)
                                          : MissionariesDefinition(puzzle.n, puzzle.boat);
}

}  // namespace solver
