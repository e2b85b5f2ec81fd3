// BuildStateGraph: breadth-first from the start over the legal crossings; a path replayed over
// it to mark its states and crossings.
#include "solver/state_graph.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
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
  if (!puzzle.Phased()) return graph;
  // With phases a crossing back is not always undone by the same load going over again (that
  // leads to another phase): the crossings back are edges too, where no edge joins the two
  // states with that load yet.
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> joined;
  for (const StateGraph::Edge& e : graph.edges) joined.emplace(e.from, e.load, e.to);
  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) {
    if (!graph.nodes[i].boatFar) continue;
    for (const StateSpace::Move& move : puzzle.Moves(graph.nodes[i].id)) {
      if (joined.emplace(nodeOf[move.to], move.load, i).second)
        graph.edges.push_back({nodeOf[move.to], i, move.load, false});
    }
  }
  std::stable_sort(graph.edges.begin(), graph.edges.end(),
                   [](const StateGraph::Edge& a, const StateGraph::Edge& b) {
                     return a.from != b.from ? a.from < b.from : a.load < b.load;
                   });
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
  // (With phases one load can join a near-side state to two far-side ones: one over, one back.)
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::size_t> edgeOf;
  for (std::size_t e = 0; e < graph.edges.size(); ++e)
    edgeOf.emplace(std::tuple{graph.edges[e].from, graph.edges[e].load, graph.edges[e].to}, e);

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
    const bool back = StateSpace::BoatFar(s);
    const std::uint32_t nearNode = nodeOf.at(back ? taken->to : s);
    const std::uint32_t farNode = nodeOf.at(back ? s : taken->to);
    graph.edges[edgeOf.at(std::tuple{nearNode, load, farNode})].onPath = true;
    s = taken->to;
    graph.nodes[nodeOf.at(s)].onPath = true;
    ++marked;
  }
  return marked;
}

}  // namespace solver
