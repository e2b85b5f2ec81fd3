// Lister: the depth-first search kept in arrays (path, states, next move per depth), so that it
// can stop at a solution or when its budget runs out and resume there at the next call.
#include "solver/lister.h"

#include <stdexcept>
#include <string>

namespace solver {

Lister::Lister(const StateSpace& p, int maxCrossings, NoRepeat rule)
    : puzzle(p),
      seenShift(rule == NoRepeat::State ? 0 : 1),
      phasedArrangements(p.Phased() && rule == NoRepeat::Arrangement) {
  if (!maxCrossingsRange.Contains(maxCrossings)) {
    throw std::invalid_argument(
        "the number of crossings must be from " + std::to_string(maxCrossingsRange.low) + " to " +
        std::to_string(maxCrossingsRange.high) + " (not " + std::to_string(maxCrossings) + ")");
  }
  limit = static_cast<std::uint32_t>(maxCrossings);
  const std::size_t slots = limit + 2;
  path.assign(slots, 0);
  banks.assign(slots, 0);
  states.assign(slots, StateSpace::noState);
  next.assign(slots, 0);
  seen.assign(rule == NoRepeat::State ? puzzle.StateSlots() : puzzle.RankSlots(), 0);
  elapsed.assign(slots, 0);
  limited = puzzle.Described().timeLimit.has_value();
  if (limited) timeLimit = static_cast<std::uint32_t>(*puzzle.Described().timeLimit);
}

Lister::Status Lister::Next(std::uint64_t budget) {
  if (status == Status::Exhausted) return status;
  if (!started) {
    started = true;
    depth = 0;
    states[0] = puzzle.Start();
    banks[0] = 0;
    seen[puzzle.Start() >> seenShift] = 1;
    next[1] = 0;
    if (puzzle.Goal() == StateSpace::noState || puzzle.ToGoal(puzzle.Start()) > limit ||
        (limited && puzzle.TimeToGoal(puzzle.Start()) > timeLimit))
      return status = Status::Exhausted;
  } else if (status == Status::Found) {
    // Take back the crossing that reached the goal and go on after it.
    seen[states[depth] >> seenShift] = 0;
    --depth;
  }

  const StateSpace::StateId goal = puzzle.Goal();
  for (;;) {
    const std::uint32_t k = depth + 1;  // the crossing being chosen
    const std::span<const StateSpace::Move> moves = puzzle.Moves(states[depth]);
    bool descended = false;
    while (next[k] < moves.size()) {
      if (budget == 0) return status = Status::Paused;
      --budget;
      ++work;
      const StateSpace::Move move = moves[next[k]++];
      const std::uint32_t rank = move.to >> seenShift;
      // Nothing twice (by the rule); no branch that cannot reach the goal within the limit
      // (k <= limit holds: the state at depth k - 1 could still reach the goal).
      if (seen[rank] != 0 || puzzle.ToGoal(move.to) > limit - k) continue;
      // Nor one that cannot make the time limit.
      if (limited) {
        const std::uint32_t time = elapsed[k - 1] + puzzle.LoadTime(move.load);
        if (time + puzzle.TimeToGoal(move.to) > timeLimit) continue;
        elapsed[k] = time;
      }
      seen[rank] = 1;
      path[k] = move.load;
      states[k] = move.to;
      banks[k] = puzzle.Arrangement(move.to);
      depth = k;
      if (move.to == goal) [[unlikely]] {
        // The goal has a rank of its own; in a phased puzzle its arrangement may still stand on
        // the path at the phase this crossing arrives in.
        if (phasedArrangements) {
          const std::uint32_t arrival = puzzle.GoalArrivalRank(states[k - 1], move.load);
          if (arrival != GroupIndex::none && seen[arrival] != 0) {
            seen[rank] = 0;
            depth = k - 1;
            continue;
          }
        }
        return status = Status::Found;
      }
      next[k + 1] = 0;
      descended = true;
      break;
    }
    if (descended) continue;
    if (depth == 0) {
      seen[states[0] >> seenShift] = 0;
      return status = Status::Exhausted;
    }
    seen[states[depth] >> seenShift] = 0;
    --depth;
  }
}

double Lister::Progress() const {
  if (status == Status::Exhausted) return 1.0;
  double done = 0, share = 1;
  // Crossings 1..depth are in effect; while searching, next[depth + 1] is the one being
  // tried (after a solution it is left over from an earlier branch).
  const std::uint32_t deepest = status == Status::Found ? depth : depth + 1;
  for (std::uint32_t k = 1; k <= deepest && k <= 4; ++k) {
    const std::size_t choices = puzzle.Moves(states[k - 1]).size();
    if (choices == 0) break;
    // next[k] is one past the move in effect at depth k (or about to be tried).
    const double before = next[k] == 0 ? 0.0 : static_cast<double>(next[k] - 1);
    share /= static_cast<double>(choices);
    done += before * share;
  }
  return done;
}

}  // namespace solver
