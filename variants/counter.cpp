// Counter: a recursive depth-first count with the lister's pruning (no branch that cannot reach
// the goal in time), and the walk count that bounds it.
#include "variants/counter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace variants {

namespace {
constexpr std::uint64_t ticksPerReport = std::uint64_t{1} << 20;
}

Counter::Counter(const Puzzle& p, int maxCrossings, NoRepeat rule)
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
  for (Puzzle::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (puzzle.IsState(s) && puzzle.ToGoal(s) != Puzzle::unreachable)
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
    for (Puzzle::StateId s = 0; s < puzzle.StateSlots(); ++s) {
      table.start[s] = static_cast<std::uint32_t>(table.to.size());
      if (!puzzle.IsState(s)) continue;
      for (const Puzzle::Move& move : puzzle.Moves(s)) {
        const std::uint32_t distance = puzzle.ToGoal(move.to);
        if (d == closeTables ? distance != Puzzle::unreachable : distance <= d)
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
// never gone through. Near the limit only the moves to states close enough to the goal are
// looked at (the tables of close moves). With one crossing left after this one, a move to a
// state next to the goal is counted with the crossing that follows it, unsearched: that crossing
// is always allowed, since no path holds the goal's arrangement (the boat cannot leave everyone
// on the far bank and be on the near one). The first crossings keep their place for the
// progress share. shift: seen by arrangement (1) or by state (0).
template <std::uint32_t shift>
void Counter::Search(Puzzle::StateId s, std::uint32_t k) {
  if (--ticks == 0) Tick();
  const std::uint32_t left = limit - k;  // crossings left after this one
  std::uint8_t* const mark = seen.data();
  const Targets& table = targets[std::min(left, closeTables)];
  const Puzzle::StateId* const first = table.to.data() + table.start[s];
  const Puzzle::StateId* const last = table.to.data() + table.start[s + 1];
  if (left == 1) {
    for (const Puzzle::StateId* to = first; to != last; ++to) {
      if (*to == goal)
        Count(k);
      else if (mark[*to >> shift] == 0)
        Count(k + 1);
    }
    return;
  }
  const bool tracking = k <= tracked;
  if (tracking) choices[k] = static_cast<std::uint32_t>(last - first);
  // Beyond the tables, a distance test where a state may still be too far from the goal.
  const bool test = left >= closeTables && left < farthest;
  for (const Puzzle::StateId* to = first; to != last; ++to) {
    if (*to == goal) {
      Count(k);
      continue;
    }
    if (mark[*to >> shift] != 0 || (test && puzzle.ToGoal(*to) > left)) continue;
    if (tracking) position[k] = static_cast<std::uint32_t>(to - first);
    mark[*to >> shift] = 1;
    Search<shift>(*to, k + 1);
    mark[*to >> shift] = 0;
  }
  if (tracking) choices[k] = 0;
}

void Counter::Run(const Report& progress) {
  report = &progress;
  ticks = ticksPerReport;
  const Puzzle::StateId start = puzzle.Start();
  if (puzzle.ToGoal(start) > limit) return;
  seen[start >> seenShift] = 1;
  // The first crossing here, so that each first load's share is the growth of the total.
  const std::span<const Puzzle::Move> moves = puzzle.Moves(start);
  choices[1] = static_cast<std::uint32_t>(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Puzzle::Move move = moves[i];
    if (seen[move.to >> seenShift] != 0 || puzzle.ToGoal(move.to) > limit - 1) continue;
    position[1] = static_cast<std::uint32_t>(i);
    // The tallies start at 0 for each first load: what they hold afterwards is its share.
    for (std::size_t k = 1; k < byDepth.size(); ++k) {
      carried[k] += byDepth[k];
      byDepth[k] = 0;
    }
    spilled = BigCount();
    if (move.to == goal) {
      ++byDepth[1];
    } else {
      seen[move.to >> seenShift] = 1;
      if (seenShift == 0)
        Search<0>(move.to, 2);
      else
        Search<1>(move.to, 2);
      seen[move.to >> seenShift] = 0;
    }
    BigCount share = spilled;
    for (std::size_t k = 1; k < byDepth.size(); ++k) share += byDepth[k];
    byFirst[move.load] = share;
  }
  seen[start >> seenShift] = 0;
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

std::uint64_t SolutionBound(const Puzzle& puzzle, int maxCrossings, std::uint64_t cap) {
  const auto limit = static_cast<std::uint32_t>(maxCrossings);
  const Puzzle::StateId start = puzzle.Start(), goal = puzzle.Goal();
  if (puzzle.ToGoal(start) > limit) return 0;
  const auto add = [cap](std::uint64_t a, std::uint64_t b) {
    return a >= cap || b >= cap - a ? cap : a + b;
  };
  // ways[s]: sequences of k crossings from the start to s that have not reached the goal.
  std::vector<std::uint64_t> ways(puzzle.StateSlots(), 0), next(puzzle.StateSlots(), 0);
  std::vector<Puzzle::StateId> here{start}, there;
  ways[start] = 1;
  std::uint64_t bound = 0;
  for (std::uint32_t k = 1; k <= limit && !here.empty() && bound < cap; ++k) {
    there.clear();
    for (const Puzzle::StateId s : here) {
      for (const Puzzle::Move& move : puzzle.Moves(s)) {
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

}  // namespace variants
