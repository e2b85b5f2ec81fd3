// Fastest: on the graph of the crossings that lie on some least-time schedule (least time from the
// start, plus the crossing, plus least time to the goal, is the minimum), schedules are counted
// in order of time, and the first is found depth first in load order.
#include "solver/fastest.h"

#include <algorithm>
#include <functional>

namespace solver {

void Fastest(const StateSpace& puzzle, ShortestAnswer& answer, NoRepeat rule) {
  const StateSpace::StateId goal = puzzle.Goal();
  if (goal == StateSpace::noState) return;
  const std::uint32_t best = puzzle.TimeFromStart(goal);
  answer.minimumTime = static_cast<int>(best);
  auto onSchedule = [&](StateSpace::StateId s, const StateSpace::Move& move) {
    return puzzle.TimeToGoal(move.to) != StateSpace::unreachable &&
           puzzle.TimeFromStart(s) + puzzle.LoadTime(move.load) + puzzle.TimeToGoal(move.to) ==
               best;
  };
  // States of some fastest schedule, by time from the start (every crossing takes a minute or
  // more, so the edges run from earlier to later).
  std::vector<StateSpace::StateId> states;
  for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (puzzle.IsState(s) && puzzle.TimeFromStart(s) != StateSpace::unreachable &&
        puzzle.TimeToGoal(s) != StateSpace::unreachable &&
        puzzle.TimeFromStart(s) + puzzle.TimeToGoal(s) == best)
      states.push_back(s);
  }
  std::stable_sort(states.begin(), states.end(), [&](StateSpace::StateId a, StateSpace::StateId b) {
    return puzzle.TimeFromStart(a) < puzzle.TimeFromStart(b);
  });
  std::vector<BigCount> paths(puzzle.StateSlots());
  paths[puzzle.Start()] = 1;
  for (StateSpace::StateId s : states) {
    if (s == goal) continue;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (onSchedule(s, move)) paths[move.to] += paths[s];
    }
  }
  answer.fastestSolutions = paths[goal];

  // The first schedule in load order that repeats no arrangement, depth first.
  std::vector<std::uint8_t> seen(puzzle.RankSlots(), 0);
  std::vector<std::uint32_t> path;
  std::function<bool(StateSpace::StateId)> walk = [&](StateSpace::StateId s) {
    if (s == goal) return true;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (!onSchedule(s, move) || seen[StateSpace::Rank(move.to)] != 0) continue;
      if (move.to == goal && puzzle.Phased()) {
        const std::uint32_t arrival = puzzle.GoalArrivalRank(s, move.load);
        if (arrival != GroupIndex::none && seen[arrival] != 0) continue;
      }
      seen[StateSpace::Rank(move.to)] = 1;
      path.push_back(move.load);
      if (walk(move.to)) return true;
      path.pop_back();
      seen[StateSpace::Rank(move.to)] = 0;
    }
    return false;
  };
  seen[StateSpace::Rank(puzzle.Start())] = 1;
  if (rule == NoRepeat::Arrangement && walk(puzzle.Start())) {
    answer.fastest = path;
    return;
  }
  // Every fastest schedule repeats an arrangement (or the rule allows that): the first one in
  // load order.
  answer.fastestRepeats = rule == NoRepeat::Arrangement;
  for (StateSpace::StateId s = puzzle.Start(); s != goal;) {
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (onSchedule(s, move)) {
        answer.fastest.push_back(move.load);
        s = move.to;
        break;
      }
    }
  }
}

}  // namespace solver
