// The state graph of a puzzle for drawing (the front end writes the DOT text): states reachable
// from the start, the crossings between them with their loads, the first shortest solution marked.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/state_space.h"

namespace solver {

struct StateGraph {
  struct Node {
    StateSpace::StateId id;
    Group far;                // persons on the far bank
    bool boatFar;             // the boat's side
    std::uint32_t fromStart;  // crossings from the start (breadth-first)
    bool onFirst;             // on the first shortest solution
  };
  // One edge per pair of states a crossing joins (a crossing can always be undone by the same
  // load coming back), written from the state with the boat near to the one with it far.
  struct Edge {
    std::uint32_t from, to;  // indices into nodes
    std::uint32_t load;      // index into StateSpace::Loads()
    bool onFirst;            // crossed by the first shortest solution
  };
  std::vector<Node> nodes;  // in breadth-first order from the start (the start first),
                            // within a distance in order of discovery along load order
  std::vector<Edge> edges;  // by the near-side node's index, then load order
};

// Every state reachable from the start (only safe arrangements; unreachable ones are left out,
// they would float unconnected), and every crossing between them.
StateGraph BuildStateGraph(const StateSpace& puzzle);

}  // namespace solver
