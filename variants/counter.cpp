// Counter: a recursive depth-first count with the lister's pruning (no branch that cannot reach
// the goal in time), and the walk count that bounds it.
#include "variants/counter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace variants {

namespace {
constexpr std::uint64_t ticksPerReport = std::uint64_t{1} << 22;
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

// k is the crossing being chosen out of s (1-based). The goal ends a solution: it is counted,
// never gone through.
void Counter::Search(Puzzle::StateId s, std::uint32_t k) {
  const std::span<const Puzzle::Move> moves = puzzle.Moves(s);
  const std::uint32_t left = limit - k;  // crossings left after this one
  if (k <= tracked) choices[k] = static_cast<std::uint32_t>(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (--ticks == 0) Tick();
    const Puzzle::Move move = moves[i];
    const Puzzle::StateId to = move.to;
    if (seen[to >> seenShift] != 0 || puzzle.ToGoal(to) > left) continue;
    if (to == goal) {
      if (++byDepth[k] == UINT64_MAX) {
        carried[k] += byDepth[k];
        spilled += byDepth[k];
        byDepth[k] = 0;
      }
      continue;
    }
    if (k <= tracked) position[k] = static_cast<std::uint32_t>(i);
    seen[to >> seenShift] = 1;
    Search(to, k + 1);
    seen[to >> seenShift] = 0;
  }
  if (k <= tracked) choices[k] = 0;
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
      Search(move.to, 2);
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
