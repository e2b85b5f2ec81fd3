// Counter: a recursive depth-first count with the lister's pruning (no branch that cannot reach
// the goal in time), and the walk count that bounds it.
#include "solver/counter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace solver {

namespace {
constexpr std::uint64_t ticksPerReport = std::uint64_t{1} << 20;
}

bool Counter::Handles(const StateSpace& puzzle, NoRepeat rule) {
  if (puzzle.Described().timeLimit.has_value()) return false;
  const StateSpace::StateId goal = puzzle.Goal();
  if (rule == NoRepeat::State || goal == StateSpace::noState) return true;
  if (!puzzle.Phased()) return !puzzle.IsState(goal ^ 1);
  // The goal has a rank of its own; its arrangement at any other phase is another state.
  const Group arrangement = puzzle.Arrangement(goal);
  for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (s != goal && puzzle.IsState(s) && puzzle.Arrangement(s) == arrangement) return false;
  }
  return true;
}

Counter::Counter(const StateSpace& p, int maxCrossings, NoRepeat rule)
    : puzzle(p), seenShift(rule == NoRepeat::State ? 0 : 1), goal(p.Goal()) {
  if (!maxCrossingsRange.Contains(maxCrossings)) {
    throw std::invalid_argument(
        "the number of crossings must be from " + std::to_string(maxCrossingsRange.low) + " to " +
        std::to_string(maxCrossingsRange.high) + " (not " + std::to_string(maxCrossings) + ")");
  }
  limit = static_cast<std::uint32_t>(maxCrossings);
  seen.assign(rule == NoRepeat::State ? puzzle.StateSlots() : puzzle.RankSlots(), 0);
  byDepth.assign(limit + 1, 0);
  carried.assign(limit + 1, BigCount());
  byFirst.assign(puzzle.Loads().size(), BigCount());
  for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (puzzle.IsState(s) && puzzle.ToGoal(s) != StateSpace::unreachable)
      farthest = std::max(farthest, puzzle.ToGoal(s));
  }
  // For each state, the states its moves lead to, in load order: targets[d] (d < closeTables)
  // those within d crossings of the goal, for the last crossings of a path; targets[closeTables]
  // all that can reach the goal at all.
  closeTables = std::min(farthest, maxCloseTables);
  targets.resize(closeTables + 1);
  for (std::uint32_t d = 0; d <= closeTables; ++d) {
    Targets& table = targets[d];
    table.start.assign(puzzle.StateSlots() + 1, 0);
    for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
      table.start[s] = static_cast<std::uint32_t>(table.to.size());
      if (!puzzle.IsState(s)) continue;
      for (const StateSpace::Move& move : puzzle.Moves(s)) {
        const std::uint32_t distance = puzzle.ToGoal(move.to);
        if (d == closeTables ? distance != StateSpace::unreachable : distance <= d)
          table.to.push_back(move.to);
      }
    }
    table.start[puzzle.StateSlots()] = static_cast<std::uint32_t>(table.to.size());
  }
}

void Counter::Tick() {
  ticks = ticksPerReport;
  if (report == nullptr || !*report) return;
  double done = 0, share = 1;
  for (std::uint32_t k = 1; k <= tracked && choices[k] != 0; ++k) {
    share /= choices[k];
    done += position[k] * share;
  }
  (*report)(Total(), done);
}

void Counter::Count(std::uint32_t k) {
  if (++byDepth[k] == UINT64_MAX) {
    carried[k] += byDepth[k];
    spilled += byDepth[k];
    byDepth[k] = 0;
  }
}

// k is the crossing being chosen out of s (1-based). The goal ends a solution: it is counted,
// never gone through. Three ways through a state, by how far the limit is:
// - Walk, far from it: the bare loop where nearly all the work is, small and inline so that
//   the compiler unrolls its recursion a few levels (as it does for a plain recursive search);
// - Close, within closeTables crossings of it: only the moves to states near enough to the goal
//   (the tables of close moves); with one crossing left after this one, a move to a state next
//   to the goal is counted with the crossing that follows it, unsearched: that crossing is
//   always allowed, since no path holds the goal's arrangement (the boat cannot leave everyone
//   on the far bank and be on the near one);
// - Tracked, the first crossings: their place kept for the progress share.
// shift: seen by arrangement (1) or by state (0); test: whether a state far from the limit can
// still be too far from the goal (only when the tables do not reach that far).
template <std::uint32_t shift, bool test>
inline void Counter::Walk(StateSpace::StateId s, std::uint32_t k) {
  const std::uint32_t left = limit - k;  // crossings left after this one
  if (left < closeTables) {
    Close<shift>(s, k);
    return;
  }
  if (--ticks == 0) Tick();
  const Targets& all = targets[closeTables];
  const StateSpace::StateId* const last = all.to.data() + all.start[s + 1];
  for (const StateSpace::StateId* to = all.to.data() + all.start[s]; to != last; ++to) {
    if (seen[*to >> shift] != 0) continue;
    if (*to == goal) {
      Count(k);
      continue;
    }
    if (test && puzzle.ToGoal(*to) > left) continue;
    seen[*to >> shift] = 1;
    Walk<shift, test>(*to, k + 1);
    seen[*to >> shift] = 0;
  }
}

template <std::uint32_t shift>
[[gnu::noinline]] void Counter::Close(StateSpace::StateId s, std::uint32_t k) {
  if (--ticks == 0) Tick();
  const std::uint32_t left = limit - k;
  const Targets& table = targets[left];
  const StateSpace::StateId* const last = table.to.data() + table.start[s + 1];
  for (const StateSpace::StateId* to = table.to.data() + table.start[s]; to != last; ++to) {
    if (*to == goal) {
      Count(k);
    } else if (seen[*to >> shift] == 0) {
      if (left == 1) {
        Count(k + 1);
        continue;
      }
      seen[*to >> shift] = 1;
      Close<shift>(*to, k + 1);
      seen[*to >> shift] = 0;
    }
  }
}

template <std::uint32_t shift, bool test>
void Counter::Tracked(StateSpace::StateId s, std::uint32_t k) {
  const std::uint32_t left = limit - k;
  const Targets& table = targets[std::min(left, closeTables)];
  const std::span<const StateSpace::StateId> moves(table.to.data() + table.start[s],
                                                   table.to.data() + table.start[s + 1]);
  choices[k] = static_cast<std::uint32_t>(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const StateSpace::StateId to = moves[i];
    if (to == goal) {
      Count(k);
      continue;
    }
    if (seen[to >> shift] != 0 || (left >= closeTables && puzzle.ToGoal(to) > left)) continue;
    position[k] = static_cast<std::uint32_t>(i);
    if (left == 1) {
      Count(k + 1);
      continue;
    }
    seen[to >> shift] = 1;
    if (k + 1 <= tracked)
      Tracked<shift, test>(to, k + 1);
    else
      Walk<shift, test>(to, k + 1);
    seen[to >> shift] = 0;
  }
  choices[k] = 0;
}

template <std::uint32_t shift, bool test>
void Counter::Start() {
  const StateSpace::StateId start = puzzle.Start();
  seen[start >> shift] = 1;
  const Targets& table = targets[std::min(limit, closeTables)];
  const std::span<const StateSpace::StateId> moves(table.to.data() + table.start[start],
                                                   table.to.data() + table.start[start + 1]);
  choices[1] = static_cast<std::uint32_t>(moves.size());
  // The first crossing here, so that each first load's share is what the tallies gather
  // while it is in effect.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const StateSpace::StateId to = moves[i];
    if (seen[to >> shift] != 0 || puzzle.ToGoal(to) > limit - 1) continue;
    position[1] = static_cast<std::uint32_t>(i);
    for (std::size_t k = 1; k < byDepth.size(); ++k) {
      carried[k] += byDepth[k];
      byDepth[k] = 0;
    }
    spilled = BigCount();
    if (to == goal) {
      ++byDepth[1];
    } else if (limit - 1 == 1) {
      ++byDepth[2];
    } else {
      seen[to >> shift] = 1;
      Tracked<shift, test>(to, 2);
      seen[to >> shift] = 0;
    }
    BigCount share = spilled;
    for (std::size_t k = 1; k < byDepth.size(); ++k) share += byDepth[k];
    byFirst[LoadOf(start, to)] = share;
  }
  seen[start >> shift] = 0;
}

std::uint32_t Counter::LoadOf(StateSpace::StateId from, StateSpace::StateId to) const {
  for (const StateSpace::Move& move : puzzle.Moves(from)) {
    if (move.to == to) return move.load;
  }
  return 0;
}

void Counter::Run(const Report& progress) {
  report = &progress;
  ticks = ticksPerReport;
  if (puzzle.ToGoal(puzzle.Start()) <= limit) {
    const bool test = closeTables < farthest;
    if (seenShift == 0)
      test ? Start<0, true>() : Start<0, false>();
    else
      test ? Start<1, true>() : Start<1, false>();
  }
  report = nullptr;
}

BigCount Counter::WithCrossings(int crossings) const {
  const auto k = static_cast<std::size_t>(crossings);
  if (k == 0 || k >= byDepth.size()) return {};
  BigCount count = carried[k];
  count += byDepth[k];
  return count;
}

BigCount Counter::Total() const {
  BigCount total;
  for (std::size_t k = 1; k < byDepth.size(); ++k) {
    total += carried[k];
    total += byDepth[k];
  }
  return total;
}

std::uint64_t SolutionBound(const StateSpace& puzzle, int maxCrossings, std::uint64_t cap) {
  const auto limit = static_cast<std::uint32_t>(maxCrossings);
  const StateSpace::StateId start = puzzle.Start(), goal = puzzle.Goal();
  if (puzzle.ToGoal(start) > limit) return 0;
  const auto add = [cap](std::uint64_t a, std::uint64_t b) {
    return a >= cap || b >= cap - a ? cap : a + b;
  };
  // ways[s]: sequences of k crossings from the start to s that have not reached the goal.
  std::vector<std::uint64_t> ways(puzzle.StateSlots(), 0), next(puzzle.StateSlots(), 0);
  std::vector<StateSpace::StateId> here{start}, there;
  ways[start] = 1;
  std::uint64_t bound = 0;
  for (std::uint32_t k = 1; k <= limit && !here.empty() && bound < cap; ++k) {
    there.clear();
    for (const StateSpace::StateId s : here) {
      for (const StateSpace::Move& move : puzzle.Moves(s)) {
        if (puzzle.ToGoal(move.to) > limit - k) continue;
        if (move.to == goal) {
          bound = add(bound, ways[s]);
          continue;
        }
        if (next[move.to] == 0) there.push_back(move.to);
        next[move.to] = add(next[move.to], ways[s]);
      }
      ways[s] = 0;
    }
    std::swap(ways, next);
    std::swap(here, there);
  }
  return bound;
}

}  // namespace solver
