// ShortestPaths: the layered graph of shortest paths (states whose distance from the start plus
// distance to the goal is the minimum), its counts layer by layer, and the sequences that never
// repeat an arrangement counted with a memo that holds whenever the path so far cannot collide.
#include "solver/shortest_paths.h"

namespace solver {

ShortestPaths::ShortestPaths(const StateSpace& p) : puzzle(p) {
  const StateSpace::StateId goal = puzzle.Goal();
  if (goal == StateSpace::noState) return;
  length = puzzle.FromStart(goal);
  const std::uint32_t slots = puzzle.StateSlots();
  onDag.assign(slots, 0);
  twinLayer.assign(slots, 0);
  for (StateSpace::StateId s = 0; s < slots; ++s) {
    // (ToGoal is unreachable from a dead end, which a puzzle with phases can have: the sum
    // would wrap round.)
    if (puzzle.IsState(s) && puzzle.FromStart(s) != StateSpace::unreachable &&
        puzzle.ToGoal(s) != StateSpace::unreachable &&
        puzzle.FromStart(s) + puzzle.ToGoal(s) == length)
      onDag[s] = 1;
  }
  // A path of the graph visits each state at the layer of its distance from the start, so an
  // arrangement can repeat on a shortest path only as its two states, both on the graph.
  // In a phased puzzle the goal has a rank of its own, and a state of its arrangement at another
  // phase may come back as the goal (arriving at that phase): its twin is the goal.
  const Group goalArrangement = puzzle.Arrangement(goal);
  for (StateSpace::StateId s = 0; s < slots; ++s) {
    const StateSpace::StateId twin = s ^ 1;
    if (onDag[s] && onDag[twin] && puzzle.FromStart(twin) > puzzle.FromStart(s))
      twinLayer[s] = puzzle.FromStart(twin);
    else if (puzzle.Phased() && onDag[s] && s != goal && puzzle.Arrangement(s) == goalArrangement)
      twinLayer[s] = length;
  }
  closingAt.assign(length + 2, 0);
  seen.assign(puzzle.RankSlots(), 0);
}

bool ShortestPaths::Solvable() const { return !onDag.empty(); }

namespace {

// to += from; false when the sum does not fit.
bool Add(std::uint64_t& to, std::uint64_t from) { return !__builtin_add_overflow(to, from, &to); }
bool Add(BigCount& to, const BigCount& from) {
  to += from;
  return true;
}

}  // namespace

BigCount ShortestPaths::CountAll() const {
  if (!Solvable()) return {};
  // The states of the graph by layer (distance from the start), in one array.
  std::vector<std::uint32_t> layerStart(length + 2, 0);
  for (StateSpace::StateId s = 0; s < onDag.size(); ++s) {
    if (onDag[s]) ++layerStart[puzzle.FromStart(s) + 1];
  }
  for (std::uint32_t layer = 0; layer <= length; ++layer)
    layerStart[layer + 1] += layerStart[layer];
  std::vector<StateSpace::StateId> byLayer(layerStart[length + 1]);
  {
    std::vector<std::uint32_t> fill(layerStart.begin(), layerStart.end() - 1);
    for (StateSpace::StateId s = 0; s < onDag.size(); ++s) {
      if (onDag[s]) byLayer[fill[puzzle.FromStart(s)]++] = s;
    }
  }
  // Paths from the start to each state of the graph, layer by layer; false when a count
  // outgrows its type.
  auto count = [&](auto& paths) {
    paths[puzzle.Start()] = 1;
    for (const StateSpace::StateId s : byLayer) {
      const std::uint32_t next = puzzle.FromStart(s) + 1;
      for (const StateSpace::Move& move : puzzle.Moves(s)) {
        if (onDag[move.to] && puzzle.FromStart(move.to) == next && !Add(paths[move.to], paths[s]))
          return false;
      }
    }
    return true;
  };
  // In 64 bits while the counts fit (most puzzles), exactly however large otherwise.
  {
    std::vector<std::uint64_t> paths(onDag.size(), 0);
    if (count(paths)) return paths[puzzle.Goal()];
  }
  std::vector<BigCount> paths(onDag.size());
  count(paths);
  return paths[puzzle.Goal()];
}

bool ShortestPaths::Repeats(StateSpace::StateId s, const StateSpace::Move& move) const {
  if (move.to != puzzle.Goal() || !puzzle.Phased()) return false;
  const std::uint32_t arrival = puzzle.GoalArrivalRank(s, move.load);
  return arrival != GroupIndex::none && seen[arrival] != 0;
}

void ShortestPaths::Push(StateSpace::StateId s) {
  seen[StateSpace::Rank(s)] = 1;
  if (twinLayer[s] != 0) ++closingAt[twinLayer[s]];
}

void ShortestPaths::Pop(StateSpace::StateId s) {
  seen[StateSpace::Rank(s)] = 0;
  if (twinLayer[s] != 0) --closingAt[twinLayer[s]];
}

// open: how many states of the path before s have their twin at a layer after s's. When none
// has, no state after s can repeat an arrangement of that path, and the completions from s do
// not depend on it: they are memoised.
template <bool phased>
std::uint64_t ShortestPaths::Completions(StateSpace::StateId s, std::uint32_t open) {
  if (open == 0 && countMemo[s] != unknown) return countMemo[s];
  std::uint64_t total = 0;
  if (s == puzzle.Goal()) {
    total = 1;
  } else {
    const std::uint32_t layer = puzzle.FromStart(s);
    const std::uint32_t openHere = open + (twinLayer[s] != 0 ? 1 : 0);
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (!Continues<phased>(s, move, layer)) continue;
      Push(move.to);
      total += Completions<phased>(move.to, openHere - closingAt[layer + 1]);
      Pop(move.to);
    }
  }
  if (open == 0) countMemo[s] = total;
  return total;
}

std::uint64_t ShortestPaths::CountWithoutRepeats() {
  if (!Solvable()) return 0;
  countMemo.assign(onDag.size(), unknown);
  Push(puzzle.Start());
  const std::uint64_t total = puzzle.Phased() ? Completions<true>(puzzle.Start(), 0)
                                              : Completions<false>(puzzle.Start(), 0);
  Pop(puzzle.Start());
  return total;
}

template <bool phased>
bool ShortestPaths::CanFinish(StateSpace::StateId s, std::uint32_t open) {
  if (open == 0 && finishMemo[s] != 2) return finishMemo[s] != 0;
  bool can = s == puzzle.Goal();
  if (!can) {
    const std::uint32_t layer = puzzle.FromStart(s);
    const std::uint32_t openHere = open + (twinLayer[s] != 0 ? 1 : 0);
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (!Continues<phased>(s, move, layer)) continue;
      Push(move.to);
      can = CanFinish<phased>(move.to, openHere - closingAt[layer + 1]);
      Pop(move.to);
      if (can) break;
    }
  }
  if (open == 0) finishMemo[s] = can ? 1 : 0;
  return can;
}

std::vector<std::uint32_t> ShortestPaths::First(bool& repeats) {
  std::vector<std::uint32_t> first;
  repeats = false;
  if (!Solvable()) return first;
  finishMemo.assign(onDag.size(), 2);
  // Walk from the start, each time taking the first crossing in load order from which the
  // goal can still be reached without repeating an arrangement.
  std::vector<StateSpace::StateId> walked{puzzle.Start()};
  Push(puzzle.Start());
  std::uint32_t open = 0;
  bool stuck = !CanFinish(puzzle.Start(), 0);
  while (!stuck && walked.back() != puzzle.Goal()) {
    const StateSpace::StateId s = walked.back();
    const std::uint32_t layer = puzzle.FromStart(s);
    const std::uint32_t openHere = open + (twinLayer[s] != 0 ? 1 : 0);
    bool moved = false;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (!onDag[move.to] || puzzle.FromStart(move.to) != layer + 1 ||
          seen[StateSpace::Rank(move.to)] != 0 || Repeats(s, move))
        continue;
      Push(move.to);
      const std::uint32_t openNext = openHere - closingAt[layer + 1];
      if (CanFinish(move.to, openNext)) {
        walked.push_back(move.to);
        first.push_back(move.load);
        open = openNext;
        moved = true;
        break;
      }
      Pop(move.to);
    }
    stuck = !moved;  // cannot happen after CanFinish said yes; kept as a guard
  }
  for (StateSpace::StateId s : walked) Pop(s);
  if (!stuck) return first;

  // Every shortest sequence repeats an arrangement: the first one in load order. Each state of
  // the graph but the goal has a crossing to the next layer; should one have none, the walk stops
  // there (a sequence short of the goal) rather than spin on the same state for ever.
  repeats = true;
  return FirstInLoadOrder();
}

std::vector<std::uint32_t> ShortestPaths::FirstInLoadOrder() const {
  std::vector<std::uint32_t> first;
  if (!Solvable()) return first;
  StateSpace::StateId s = puzzle.Start();
  while (s != puzzle.Goal() && first.size() < length) {
    const std::uint32_t layer = puzzle.FromStart(s);
    const StateSpace::StateId from = s;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (onDag[move.to] && puzzle.FromStart(move.to) == layer + 1) {
        first.push_back(move.load);
        s = move.to;
        break;
      }
    }
    if (s == from) break;
  }
  return first;
}

}  // namespace solver
