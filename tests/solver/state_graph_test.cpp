// The state graph: the states reachable from the start, every legal crossing once, a path marked
// along it from the start: the first shortest solution, or as far as a path keeps to the graph.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "rule.h"
#include "solver/read_definition.h"
#include "solver/shortest.h"
#include "solver/state_graph.h"

using solver::Description;
using solver::Family;
using solver::StateGraph;
using solver::StateSpace;

TEST(VariantsStateGraph, ReachableStatesAndTheirCrossings) {
  const Description cases[] = {
      {Family::Couples, 3, 2},
      {Family::Couples, 4, 3},
      {Family::Missionaries, 3, 2},
      {Family::Missionaries, 4, 2},  // no solution: nothing marked
  };
  for (const Description& d : cases) {
    const StateSpace puzzle(d);
    StateGraph graph = solver::BuildStateGraph(puzzle);
    const solver::ShortestAnswer answer = solver::Shortest(puzzle);
    EXPECT_EQ(solver::BestPath(puzzle), answer.first);
    EXPECT_EQ(solver::MarkPath(graph, puzzle, answer.first), answer.first.size());
    const rule::Reference reference(d.family, d.n, d.boat);

    // Reachable states and crossings from the rule, as text.
    std::set<rule::Reference::State> reached{reference.Start()};
    std::vector<rule::Reference::State> queue{reference.Start()};
    std::multiset<std::string> expectedEdges;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      for (const auto& [load, t] : reference.Moves(queue[head])) {
        if (!queue[head].boatFar)
          expectedEdges.insert(rule::Text(d.family, queue[head].bank.far) + " " +
                               rule::Text(d.family, reference.loads[load]));
        if (reached.insert(t).second) queue.push_back(t);
      }
    }
    ASSERT_EQ(graph.nodes.size(), reached.size());
    EXPECT_EQ(graph.nodes[0].id, puzzle.Start());
    std::multiset<std::string> edges;
    std::size_t markedEdges = 0, markedNodes = 0;
    for (const StateGraph::Edge& e : graph.edges) {
      const StateGraph::Node& from = graph.nodes[e.from];
      const StateGraph::Node& to = graph.nodes[e.to];
      EXPECT_FALSE(from.boatFar);
      EXPECT_TRUE(to.boatFar);
      EXPECT_EQ(to.far, from.far + puzzle.Loads()[e.load]);
      edges.insert(puzzle.Text(from.far) + " " + puzzle.Text(puzzle.Loads()[e.load]));
      markedEdges += e.onPath;
      EXPECT_TRUE(!e.onPath || (from.onPath && to.onPath));
    }
    for (const StateGraph::Node& node : graph.nodes) markedNodes += node.onPath;
    EXPECT_EQ(edges, expectedEdges);
    EXPECT_EQ(markedEdges, answer.first.size());
    EXPECT_EQ(markedNodes, answer.first.empty() ? 0 : answer.first.size() + 1);
  }
}

// A path that breaks a rule is marked up to the crossing that leaves the graph.
TEST(VariantsStateGraph, PathMarkedAsFarAsItKeepsToTheGraph) {
  const StateSpace puzzle({Family::Couples, 3, 2});
  const auto load = [&](const char* text) {
    for (std::uint32_t i = 0; i < puzzle.Loads().size(); ++i) {
      if (puzzle.Text(puzzle.Loads()[i]) == text) return i;
    }
    ADD_FAILURE() << text;
    return 0u;
  };
  struct Case {
    std::vector<std::uint32_t> path;
    std::size_t marked;
  };
  const Case cases[] = {
      {{load("Aa"), load("A")}, 2},
      {{load("bc"), load("c"), load("Aa")}, 2},  // wife b with husband A on the far bank
      {{load("Aa"), load("B")}, 1},              // B is not on the far bank
      {{load("Aa"), load("B"), load("A")}, 1},   // nothing after the crossing that leaves
      {{load("AB")}, 0},                         // wife a left with husband C
  };
  for (const Case& c : cases) {
    StateGraph graph = solver::BuildStateGraph(puzzle);
    EXPECT_EQ(solver::MarkPath(graph, puzzle, c.path), c.marked);
    std::size_t edges = 0, nodes = 0;
    for (const StateGraph::Edge& e : graph.edges) edges += e.onPath;
    for (const StateGraph::Node& n : graph.nodes) nodes += n.onPath;
    EXPECT_EQ(edges, c.marked);
    EXPECT_EQ(nodes, c.marked + 1);
  }
  // No path, nothing marked, not even the start.
  StateGraph graph = solver::BuildStateGraph(puzzle);
  EXPECT_EQ(solver::MarkPath(graph, puzzle, {}), 0u);
  for (const StateGraph::Node& n : graph.nodes) EXPECT_FALSE(n.onPath);
}

// With phases a crossing back is not undone by the same load going over: the crossings back are
// edges of their own, and the first solution is marked along them to the goal. (The goal's
// arrangement is the start's, at another place in the rowers' pattern.)
TEST(VariantsStateGraph, PhasedCrossingsBackAreEdgesTheFirstSolutionKeepsTo) {
  const auto read = solver::ReadDefinition(
      R"({"persons": [{"label": "A", "start": "far", "rows_on": {"every": 2, "crossings": [1, 2]}},
          {"label": "B"}], "boat": {"capacity": 2, "start": "far"},
          "goal": {"far": ["A"], "boat": "near"}})");
  ASSERT_TRUE(std::holds_alternative<solver::Definition>(read));
  const StateSpace puzzle(std::get<solver::Definition>(read));
  StateGraph graph = solver::BuildStateGraph(puzzle);
  const std::vector<std::uint32_t> path = solver::BestPath(puzzle);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(solver::MarkPath(graph, puzzle, path), 3u);
  // near side's far bank | load | far side's far bank: over from nobody across (AB, B), back
  // into it (A), back from everyone across (A into B across, B into the goal).
  std::multiset<std::string> edges, marked;
  for (const StateGraph::Edge& e : graph.edges) {
    const std::string text = puzzle.Text(graph.nodes[e.from].far) + "|" +
                             puzzle.Text(puzzle.Loads()[e.load]) + "|" +
                             puzzle.Text(graph.nodes[e.to].far);
    edges.insert(text);
    if (e.onPath) marked.insert(text);
  }
  EXPECT_EQ(edges, (std::multiset<std::string>{"|AB|AB", "|A|A", "|B|B", "B|A|AB", "A|B|AB"}));
  EXPECT_EQ(marked, (std::multiset<std::string>{"|AB|AB", "|A|A", "A|B|AB"}));
}
