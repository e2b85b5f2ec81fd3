// The shortest answers of a puzzle: minimum crossings, the exact number of shortest crossing
// sequences, how many of them never repeat a bank arrangement, and the first one in listing order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "solver/big_count.h"
#include "solver/no_repeat.h"
#include "solver/state_space.h"

namespace solver {

struct ShortestAnswer {
  // Nothing when the puzzle has no solution; then the other fields are empty or zero.
  std::optional<int> minimumCrossings;
  // Shortest crossing sequences, a state being an arrangement plus the boat's side (as the
  // puzzle literature counts them). Exact, however large.
  BigCount shortestSolutions;
  // Of those, the ones that never repeat by the rule (the ones the lister lists). Under
  // NoRepeat::Arrangement: nothing when not counted (more than countLimit shortest sequences);
  // 0 when there is no solution. Under NoRepeat::State every shortest sequence counts (a
  // shortest sequence never comes back to a state), whatever their number.
  std::optional<BigCount> withoutRepeats;
  // The first shortest sequence in listing order, as load indices (into Loads()): the first of
  // minimum length that the lister yields when there is one that never repeats an
  // arrangement (under NoRepeat::State: the first shortest sequence in load order); otherwise
  // (every shortest sequence repeats one) the first shortest sequence in load order, and
  // firstRepeats is true. Empty when there is no solution.
  std::vector<std::uint32_t> first;
  bool firstRepeats = false;

  // Timed puzzles: the least total time (a crossing takes its slowest person's time), the exact
  // number of schedules (crossing sequences) that take it, and the first of them in load order
  // (one that never repeats an arrangement when there is one). Nothing when untimed or unsolvable.
  std::optional<int> minimumTime;
  BigCount fastestSolutions;
  std::vector<std::uint32_t> fastest;
  bool fastestRepeats = false;
};

constexpr std::uint64_t defaultCountLimit = 100'000'000;

ShortestAnswer Shortest(const StateSpace& puzzle, std::uint64_t countLimit = defaultCountLimit,
                        NoRepeat rule = NoRepeat::Arrangement);

}  // namespace solver
