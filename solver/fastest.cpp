// Fastest: on the graph of the crossings that lie on some least-time schedule (least time from the
// start, plus the crossing, plus least time to the goal, is the minimum), schedules are counted
// in order of time, and the first is found depth first in load order.
#include <algorithm>
#include <functional>

#include "solver/shortest.h"

namespace solver {

void Fastest(const Puzzle& puzzle, ShortestAnswer& answer, NoRepeat rule) {
  const Puzzle::StateId goal = puzzle.Goal();
  if (goal == Puzzle::noState) return;
  const std::uint32_t best = puzzle.TimeFromStart(goal);
  answer.minimumTime = static_cast<int>(best);
  auto onSchedule = [&](Puzzle::StateId s, const Puzzle::Move& move) {
    return puzzle.TimeToGoal(move.to) != Puzzle::unreachable &&
           puzzle.TimeFromStart(s) + puzzle.LoadTime(move.load) + puzzle.TimeToGoal(move.to) ==
               best;
  };
  // States of some fastest schedule, by time from the start (every crossing takes a minute or
  // more, so the edges run from earlier to later).
  std::vector<Puzzle::StateId> states;
  for (Puzzle::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (puzzle.IsState(s) && puzzle.TimeFromStart(s) != Puzzle::unreachable &&
        puzzle.TimeToGoal(s) != Puzzle::unreachable &&
        puzzle.TimeFromStart(s) + puzzle.TimeToGoal(s) == best)
      states.push_back(s);
  }
  std::stable_sort(states.begin(), states.end(), [&](Puzzle::StateId a, Puzzle::StateId b) {
    return puzzle.TimeFromStart(a) < puzzle.TimeFromStart(b);
  });
  std::vector<BigCount> paths(puzzle.StateSlots());
  paths[puzzle.Start()] = 1;
  for (Puzzle::StateId s : states) {
    if (s == goal) continue;
    for (const Puzzle::Move& move : puzzle.Moves(s)) {
      if (onSchedule(s, move)) paths[move.to] += paths[s];
    }
  }
  answer.fastestSolutions = paths[goal];

  // The first schedule in load order that repeats no arrangement, depth first.
  std::vector<std::uint8_t> seen(puzzle.RankSlots(), 0);
  std::vector<std::uint32_t> path;
  std::function<bool(Puzzle::StateId)> walk = [&](Puzzle::StateId s) {
    if (s == goal) return true;
    for (const Puzzle::Move& move : puzzle.Moves(s)) {
      if (!onSchedule(s, move) || seen[Puzzle::Rank(move.to)] != 0) continue;
      seen[Puzzle::Rank(move.to)] = 1;
      path.push_back(move.load);
      if (walk(move.to)) return true;
      path.pop_back();
      seen[Puzzle::Rank(move.to)] = 0;
    }
    return false;
  };
  seen[Puzzle::Rank(puzzle.Start())] = 1;
  if (rule == NoRepeat::Arrangement && walk(puzzle.Start())) {
    answer.fastest = path;
    return;
  }
  // Every fastest schedule repeats an arrangement (or the rule allows that): the first one in
  // load order.
  answer.fastestRepeats = rule == NoRepeat::Arrangement;
  for (Puzzle::StateId s = puzzle.Start(); s != goal;) {
    for (const Puzzle::Move& move : puzzle.Moves(s)) {
      if (onSchedule(s, move)) {
        answer.fastest.push_back(move.load);
        s = move.to;
        break;
      }
    }
  }
}

}  // namespace solver
