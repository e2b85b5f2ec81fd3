// Counter: the number of solutions a Lister would list, found by a plain recursive depth-first
// search that never stops at a solution; and a quick upper bound on that number.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "solver/big_count.h"
#include "solver/no_repeat.h"
#include "solver/state_space.h"

namespace solver {

// Counts exactly the solutions Lister(puzzle, maxCrossings, rule) yields, by number of
// crossings and by first load, in one run that cannot pause (the lister's way of stopping at
// each solution costs it half its speed). Not resumable; a caller that must stop ends the
// process (Ctrl-C).
class Counter {
public:
  // Whether the counter can count this puzzle: not under a time limit, and (by arrangement)
  // not where the goal's arrangement can stand in another state (the boat on the other side, or
  // another phase), since it counts
  // the last crossing unsearched. Otherwise count with a Lister.
  static bool Handles(const StateSpace& puzzle, NoRepeat rule);

  // The puzzle must outlive the counter, and Handles it. maxCrossings within maxCrossingsRange.
  Counter(const StateSpace& puzzle, int maxCrossings, NoRepeat rule = NoRepeat::Arrangement);

  // Called now and then during Run (about every 4 million states entered) with the solutions found
  // so far and a rough share of the search done (0 to 1), for a progress display.
  using Report = std::function<void(const BigCount& found, double share)>;

  // Searches the whole tree once; the figures below hold afterwards.
  void Run(const Report& report = {});

  BigCount Total() const;
  // Solutions of exactly crossings crossings (1 .. maxCrossings).
  BigCount WithCrossings(int crossings) const;
  // Solutions whose first crossing carries load index load (into StateSpace::Loads()).
  const BigCount& WithFirstLoad(std::size_t load) const { return byFirst[load]; }

private:
  template <std::uint32_t shift, bool test>
  void Start();
  template <std::uint32_t shift, bool test>
  void Tracked(StateSpace::StateId s, std::uint32_t k);
  template <std::uint32_t shift, bool test>
  void Walk(StateSpace::StateId s, std::uint32_t k);
  template <std::uint32_t shift>
  void Close(StateSpace::StateId s, std::uint32_t k);
  std::uint32_t LoadOf(StateSpace::StateId from, StateSpace::StateId to) const;
  void Tick();
  void Count(std::uint32_t k);

  const StateSpace& puzzle;
  std::uint32_t limit;
  std::uint32_t seenShift;  // seen is indexed by state >> seenShift (1: arrangement, 0: state)
  StateSpace::StateId goal;
  std::uint32_t farthest = 0;  // the largest distance to the goal of a state that has one
  // targets[d]: for each state, where its moves lead (offsets by state in start, as StateSpace's
  // moves): for d < closeTables only to states within d crossings of the goal, for
  // d = closeTables to every state that can reach it.
  struct Targets {
    std::vector<std::uint32_t> start;
    std::vector<StateSpace::StateId> to;
  };
  static constexpr std::uint32_t maxCloseTables = 8;
  std::uint32_t closeTables = 0;
  std::vector<Targets> targets;
  std::vector<std::uint8_t> seen;
  // Solutions by number of crossings: a 64-bit tally, carried into the exact count before
  // it could wrap.
  std::vector<std::uint64_t> byDepth;
  std::vector<BigCount> carried;
  BigCount spilled;  // what the tallies carried during the current first load
  std::vector<BigCount> byFirst;
  // Progress: states to enter until the next report; the move being tried and the number of
  // moves at each of the first crossings.
  static constexpr std::uint32_t tracked = 4;
  std::uint64_t ticks = 0;
  std::uint32_t position[tracked + 1] = {}, choices[tracked + 1] = {};
  const Report* report = nullptr;
};

// An upper bound on the number of solutions of at most maxCrossings crossings under either
// rule: the crossing sequences from the start that reach the goal (first at their end) within
// that many crossings, repeats allowed, saturating at cap. Time: maxCrossings times the moves of
// the state space at most; it stops as soon as the bound reaches cap.
std::uint64_t SolutionBound(const StateSpace& puzzle, int maxCrossings, std::uint64_t cap);

}  // namespace solver
