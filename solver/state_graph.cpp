// BuildStateGraph: breadth-first from the start over the legal crossings; a path replayed over
// it to mark its states and crossings.
#include "solver/state_graph.h"

#include <unordered_map>

#include "solver/fastest.h"
#include "solver/shortest.h"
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
  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) {
    const StateGraph::Node& node = graph.nodes[i];
    if (node.boatFar) continue;
    for (const StateSpace::Move& move : puzzle.Moves(node.id))
      graph.edges.push_back({i, nodeOf[move.to], move.load, false});
  }
  return graph;
}

std::vector<std::uint32_t> BestPath(const StateSpace& puzzle) {
  if (puzzle.Timed()) {
    ShortestAnswer answer;
    Fastest(puzzle, answer);
    return answer.fastest;
  }
  ShortestPaths paths(puzzle);
  bool repeats = false;
  return paths.Solvable() ? paths.First(repeats) : std::vector<std::uint32_t>{};
}

std::size_t MarkPath(StateGraph& graph, const StateSpace& puzzle,
                     std::span<const std::uint32_t> path) {
  // Nodes by state, edges by the states they join and their load.
  std::unordered_map<StateSpace::StateId, std::uint32_t> nodeOf;
  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) nodeOf.emplace(graph.nodes[i].id, i);
  std::unordered_map<std::uint64_t, std::size_t> edgeOf;
  auto key = [](std::uint32_t nearNode, std::uint32_t load) {
    return std::uint64_t{nearNode} << 32 | load;
  };
  for (std::size_t e = 0; e < graph.edges.size(); ++e)
    edgeOf.emplace(key(graph.edges[e].from, graph.edges[e].load), e);

  StateSpace::StateId s = puzzle.Start();
  if (path.empty()) return 0;
  graph.nodes[nodeOf.at(s)].onPath = true;
  std::size_t marked = 0;
  for (const std::uint32_t load : path) {
    const StateSpace::Move* taken = nullptr;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (move.load == load) taken = &move;
    }
    if (taken == nullptr) break;
    // A load from the near-side state reaches one state only, so it names the edge.
    const StateSpace::StateId nearSide = StateSpace::BoatFar(s) ? taken->to : s;
    graph.edges[edgeOf.at(key(nodeOf.at(nearSide), load))].onPath = true;
    s = taken->to;
    graph.nodes[nodeOf.at(s)].onPath = true;
    ++marked;
  }
  return marked;
}

}  // namespace solver
