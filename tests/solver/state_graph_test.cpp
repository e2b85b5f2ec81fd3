// The state graph: the states reachable from the start, every legal crossing once, the first
// shortest solution marked along a path from start to goal.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rule.h"
#include "solver/shortest.h"
#include "solver/state_graph.h"

using solver::Description;
using solver::Family;
using solver::StateSpace;
using solver::StateGraph;

TEST(VariantsStateGraph, ReachableStatesAndTheirCrossings) {
  const Description cases[] = {
      {Family::Couples, 3, 2},
      {Family::Couples, 4, 3},
      {Family::Missionaries, 3, 2},
      {Family::Missionaries, 4, 2},  // no solution: nothing marked
  };
  for (const Description& d : cases) {
    const StateSpace puzzle(d);
    const StateGraph graph = solver::BuildStateGraph(puzzle);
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
      markedEdges += e.onFirst;
      EXPECT_TRUE(!e.onFirst || (from.onFirst && to.onFirst));
    }
    for (const StateGraph::Node& node : graph.nodes) markedNodes += node.onFirst;
    EXPECT_EQ(edges, expectedEdges);
    const solver::ShortestAnswer answer = solver::Shortest(puzzle);
    EXPECT_EQ(markedEdges, answer.first.size());
    EXPECT_EQ(markedNodes, answer.first.empty() ? 0 : answer.first.size() + 1);
  }
}
