// BuildStateGraph: breadth-first from the start over the legal crossings, with the first
// shortest solution replayed to mark its states and crossings.
#include "solver/state_graph.h"

#include <unordered_set>

#include "solver/shortest_paths.h"

namespace solver {

StateGraph BuildStateGraph(const StateSpace& puzzle) {
  StateGraph graph;
  constexpr std::uint32_t none = 0xFFFFFFFF;
  std::vector<std::uint32_t> nodeOf(puzzle.StateSlots(), none);
  auto add = [&](StateSpace::StateId s) {
    nodeOf[s] = static_cast<std::uint32_t>(graph.nodes.size());
    graph.nodes.push_back(
        {s, puzzle.Arrangement(s), StateSpace::BoatFar(s), puzzle.FromStart(s), false});
  };
  add(puzzle.Start());
  for (std::size_t head = 0; head < graph.nodes.size(); ++head) {
    for (const StateSpace::Move& move : puzzle.Moves(graph.nodes[head].id)) {
      if (nodeOf[move.to] == none) add(move.to);
    }
  }

  // The first shortest solution, as the pairs of states it joins.
  ShortestPaths paths(puzzle);
  bool repeats = false;
  // Keyed by the near-side state in the high half, the far-side one in the low half.
  std::unordered_set<std::uint64_t> firstPairs;
  auto key = [](StateSpace::StateId nearSide, StateSpace::StateId farSide) {
    return std::uint64_t{nearSide} << 32 | farSide;
  };
  StateSpace::StateId s = puzzle.Start();
  graph.nodes[nodeOf[s]].onFirst = paths.Solvable();
  for (std::uint32_t load : paths.First(repeats)) {
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (move.load == load) {
        firstPairs.insert(StateSpace::BoatFar(s) ? key(move.to, s) : key(s, move.to));
        s = move.to;
        break;
      }
    }
    graph.nodes[nodeOf[s]].onFirst = true;
  }

  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) {
    const StateGraph::Node& node = graph.nodes[i];
    if (node.boatFar) continue;
    for (const StateSpace::Move& move : puzzle.Moves(node.id)) {
      graph.edges.push_back(
          {i, nodeOf[move.to], move.load, firstPairs.contains(key(node.id, move.to))});
    }
  }
  return graph;
}

}  // namespace solver
