// The families' names, supported sizes and messages; each family's definition is in its own
// file under solver/families/.
#include "solver/family.h"

#include <stdexcept>

namespace solver {

namespace {

// Supported sizes: what a state space is built for in reasonable memory and time, whatever is
// asked of it. Couples: about 3 * 2^n arrangements, and a boat of k has up to sum C(2n, i)
// loads (i <= k); missionaries: 3n + 1 arrangements.
constexpr Limits couplesLimits{{1, 10}, {1, 6}};
constexpr Limits missionariesLimits{{1, 1000}, {1, 100}};

}  // namespace

const char* FamilyName(Family family) {
  return family == Family::Couples ? "couples" : "missionaries";
}

Limits SupportedLimits(Family family) {
  return family == Family::Couples ? couplesLimits : missionariesLimits;
}

std::string OutOfRange(Family family, Size size, std::string_view value) {
  const Limits limits = SupportedLimits(family);
  const Range allowed = size == Size::N ? limits.n : limits.boat;
  const std::string fromTo = std::to_string(allowed.low) + " to " + std::to_string(allowed.high);
  const std::string not_ = " (not " + std::string(value) + ")";
  if (size == Size::Boat) return "the boat must hold from " + fromTo + " persons" + not_;
  return std::string(family == Family::Couples ? "the number of couples"
                                               : "the number of missionaries (and of cannibals)") +
         " must be from " + fromTo + not_;
}

std::string Problem(const Description& puzzle) {
  const Limits limits = SupportedLimits(puzzle.family);
  if (!limits.n.Contains(puzzle.n))
    return OutOfRange(puzzle.family, Size::N, std::to_string(puzzle.n));
  if (!limits.boat.Contains(puzzle.boat))
    return OutOfRange(puzzle.family, Size::Boat, std::to_string(puzzle.boat));
  return {};
}

Definition Define(const Description& puzzle) {
  if (const std::string problem = Problem(puzzle); !problem.empty())
    throw std::invalid_argument(problem);
  return puzzle.family == Family::Couples ? CouplesDefinition(puzzle.n, puzzle.boat)
                                          : MissionariesDefinition(puzzle.n, puzzle.boat);
}

}  // namespace solver
