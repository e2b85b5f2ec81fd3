// Lister: the solutions of at most L crossings that never repeat a bank arrangement (or, by the
// other rule, a state), depth first in load order, one at a time, resumable and interruptible.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solver/no_repeat.h"
#include "solver/state_space.h"

namespace solver {

// The order is the program's own: loads tried in StateSpace::Loads() order at every crossing; a
// crossing may not lead to an arrangement already on the path (whatever side the boat is on);
// under NoRepeat::State, only to a state (arrangement and boat side) already on it.
// For 3 couples, a boat of 2 and L = 20 this yields the program's 1560 solutions in its order.
// With a time limit, only solutions within it. Branches that cannot reach the goal within L
// crossings (by breadth-first distance) or within the time limit are cut;
// that changes no solution and no order, only the time spent on dead ends.
class Lister {
public:
  enum class Status : std::uint8_t {
    Found,      // a solution is held (Path, Banks) until the next call
    Exhausted,  // no solution is left; further calls return Exhausted
    Paused,     // the work budget ran out before a solution; call again to go on
  };

  // The puzzle must outlive the lister. maxCrossings within maxCrossingsRange.
  Lister(const StateSpace& puzzle, int maxCrossings, NoRepeat rule = NoRepeat::Arrangement);

  // Searches on for the next solution, making at most budget move tests (a move test is one
  // crossing looked at); the default is no limit. Paused lets a caller show progress or stop.
  Status Next(std::uint64_t budget = UINT64_MAX);

  // The solution held after Found: the load index of crossings 1..depth (into Loads()), and
  // the persons on the far bank before crossing 1 (Banks()[0], nobody) and after each
  // crossing (Banks()[depth], everyone). Odd crossings go over, even ones come back.
  std::span<const std::uint32_t> Path() const { return {path.data() + 1, depth}; }
  std::span<const Group> Banks() const { return {banks.data(), depth + 1}; }
  int Depth() const { return static_cast<int>(depth); }

  // A rough share of the search done, from 0 to 1, from the position of the first few
  // crossings in their load lists. For progress display only.
  double Progress() const;

  // Move tests made so far (the budget's unit).
  std::uint64_t Work() const { return work; }

private:
  const StateSpace& puzzle;
  std::uint32_t limit;
  std::uint32_t seenShift;  // seen is indexed by state >> seenShift: 1 by arrangement, 0 by state
  bool phasedArrangements;  // by arrangement in a phased puzzle: the goal's arrival is checked
  std::uint32_t depth = 0;
  Status status = Status::Paused;
  bool started = false;
  std::uint64_t work = 0;
  std::vector<std::uint32_t> path;          // path[k]: load of crossing k (1-based)
  std::vector<Group> banks;                 // banks[k]: far bank after crossing k
  std::vector<StateSpace::StateId> states;  // states[k]: state after crossing k
  std::vector<std::uint32_t> next;          // next[k]: index in Moves(states[k-1]) to try
  std::vector<std::uint8_t> seen;           // by arrangement rank (or state): on the current path
  std::vector<std::uint32_t> elapsed;       // elapsed[k]: minutes after crossing k
  bool limited = false;                     // the puzzle has a time limit
  std::uint32_t timeLimit = 0;              // then: minutes
};

}  // namespace solver
