// The state graph of a puzzle for drawing (the front end writes the DOT text): states reachable
// from the start, the crossings between them with their loads, and one path marked on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "solver/state_space.h"

namespace solver {

struct StateGraph {
  struct Node {
    StateSpace::StateId id;
    Group far;                // persons on the far bank
    bool boatFar;             // the boat's side
    std::uint32_t fromStart;  // crossings from the start (breadth-first)
    bool onPath;              // reached by the marked path (MarkPath)
  };
  // One edge per pair of states and load a crossing joins (without phases a crossing can always
  // be undone by the same load coming back; with them the crossings back are edges too), written
  // from the state with the boat near to the one with it far.
  struct Edge {
    std::uint32_t from, to;  // indices into nodes
    std::uint32_t load;      // index into StateSpace::Loads()
    bool onPath;             // crossed by the marked path
  };
  std::vector<Node> nodes;  // in breadth-first order from the start (the start first),
                            // within a distance in order of discovery along load order
  std::vector<Edge> edges;  // by the near-side node's index, then load order
};

// Every state reachable from the start (only safe arrangements; unreachable ones are left out,
// they would float unconnected), and every crossing between them; nothing marked.
StateGraph BuildStateGraph(const StateSpace& puzzle);

// The path a drawing shows by default, as loads (indices into Loads()): for a timed puzzle its
// first fastest schedule (ShortestAnswer::fastest), otherwise its first shortest solution
// (ShortestAnswer::first). Empty when the puzzle has no solution.
std::vector<std::uint32_t> BestPath(const StateSpace& puzzle);

// Marks the start (unless path is empty) and, crossing by crossing, each crossing of path (loads
// from the start) with the state it reaches, as long as the crossing is a move from where the
// path has come. Returns how many crossings it marked: fewer than path.size() when the path
// leaves the graph.
std::size_t MarkPath(StateGraph& graph, const StateSpace& puzzle,
                     std::span<const std::uint32_t> path);

}  // namespace solver
