// ShortestPaths (inside the library): the graph of shortest paths of one puzzle and the walks over
// it that Shortest and BuildStateGraph share.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/big_count.h"
#include "solver/state_space.h"

namespace solver {

class ShortestPaths {
public:
  explicit ShortestPaths(const StateSpace& puzzle);

  bool Solvable() const;
  std::uint32_t Length() const { return length; }

  // Shortest crossing sequences, exactly.
  BigCount CountAll() const;
  // Shortest sequences that never repeat an arrangement. At most CountAll(): call it only
  // when that fits in 64 bits. Its time grows with the number of sequences only where
  // arrangements can repeat; elsewhere the memo counts whole subgraphs at once.
  std::uint64_t CountWithoutRepeats();
  // The first shortest sequence in load order that never repeats an arrangement, or, when
  // there is none, the first one in load order with repeats set.
  std::vector<std::uint32_t> First(bool& repeats);
  // The first shortest sequence in load order, repeats or not.
  std::vector<std::uint32_t> FirstInLoadOrder() const;

private:
  static constexpr std::uint64_t unknown = ~std::uint64_t{0};

  // A crossing into the goal of a phased puzzle that brings back an arrangement of the path
  // (the goal's own rank never is on it).
  bool Repeats(StateSpace::StateId s, const StateSpace::Move& move) const;
  // A crossing out of s (in shortest layer `layer`) that a walk of shortest sequences without a
  // repeat may take next: it stays on the graph, goes one layer on, and brings back nothing of
  // the path.
  template <bool phased>
  bool Continues(StateSpace::StateId s, const StateSpace::Move& move, std::uint32_t layer) const {
    if (!onDag[move.to] || puzzle.FromStart(move.to) != layer + 1 ||
        seen[StateSpace::Rank(move.to)] != 0)
      return false;
    if constexpr (phased) return !Repeats(s, move);
    return true;
  }
  void Push(StateSpace::StateId s);
  void Pop(StateSpace::StateId s);
  // phased: whether crossings into the goal are checked for what they bring back (Repeats).
  template <bool phased>
  std::uint64_t Completions(StateSpace::StateId s, std::uint32_t open);
  template <bool phased>
  bool CanFinish(StateSpace::StateId s, std::uint32_t open);
  bool CanFinish(StateSpace::StateId s, std::uint32_t open) {
    return puzzle.Phased() ? CanFinish<true>(s, open) : CanFinish<false>(s, open);
  }

  const StateSpace& puzzle;
  std::uint32_t length = 0;
  std::vector<std::uint8_t> onDag;       // by state: on some shortest path (2: a phased goal)
  std::vector<std::uint32_t> twinLayer;  // by state: layer of its twin (same arrangement,
                                         // other side; in a phased puzzle, for the goal's
                                         // arrangement, the goal) when later on the graph,
                                         // else 0
  std::vector<std::uint32_t> closingAt;  // by layer: path states whose twin is there
  std::vector<std::uint8_t> seen;        // by rank: arrangement on the current path
  std::vector<std::uint64_t> countMemo;  // by state: completions with nothing open
  std::vector<std::uint8_t> finishMemo;  // by state: 0 no, 1 yes, 2 not known
};

}  // namespace solver
