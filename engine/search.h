// The resumable depth-first search for solutions: its program-wide state and its three routines.
#pragma once

#include <cstdint>

#include "engine/puzzle.h"

// What one search step hands to the next (stored by the caller between steps).
enum TSearchStatus : std::uint8_t {
  ssStart = 0,      // after ResetSearch: the next step begins at the first crossing
  ssFound = 1,      // a solution is held in path[1..depth]; the next step resumes after it
  ssExhausted = 2,  // every solution has been produced; further steps change nothing
};

// The most crossings a path holds, and the deepest crossing the search makes. A crossing at
// depth 20 never reaches the goal (solutions have an odd length), so the longest solution has 19.
constexpr std::uint8_t MaxCrossings = 20;

// The search state. Only ResetSearch and NextSolution write bank, depth, path and visited.
extern TPersonSet bank;                      // current bank state (persons on the far bank)
extern std::uint8_t path[MaxCrossings + 1];  // path[k]: index into loads of crossing k, 0 = none;
                                             // path[0] is unused and stays 0
extern std::uint8_t depth;                   // crossings of the solution held; 0 after a reset,
                                             // 1 after exhaustion
extern std::uint8_t visited[64];             // 1 for each bank state on the current path
extern TSearchStatus searchStatus;           // kept by the caller: the result of the last step
extern std::uint16_t solutionCount;          // kept by the caller: solutions shown since a reset

#ifdef RC_COUNT_WORK
// Work counters, only in builds for measuring the search: move tests made by NextSolution, and
// crossings made at depth MaxCrossings. Never reset by the engine.
extern std::uint32_t moveTests;
extern std::uint32_t deepCrossings;
#endif

// Begins the enumeration again: only the start state visited, empty path, depth 0, status
// ssStart, solutionCount 0. Leaves safe, loads and loadCount alone, so it may run before them.
void ResetSearch();

// Whether crossing d (only its parity matters: odd goes over, even comes back) may carry
// loads[i] from the current bank: the load stands wholly on the bank the boat leaves, and the
// state it leads to is safe and not yet on the path. i is 1..loadCount. Changes nothing.
// Inline because it is the search's inner test.
inline bool CanMove(std::uint8_t i, std::uint8_t d) {
  const TPersonSet load = loads[i];
  const TPersonSet onFarBank = bank & load;
  if (d % 2 == 1 ? onFarBank != 0 : onFarBank != load) return false;
  const TPersonSet next = bank ^ load;
  return safe[next] != 0 && visited[next] == 0;
}

// One search step from the status the previous step returned (ssStart right after
// ResetSearch). Returns ssFound with the next solution in path[1..depth] (bank 63, visited
// holding exactly its states), or ssExhausted when none is left (depth 1, empty path, only the
// start state visited). A step from ssExhausted changes nothing. Writes neither searchStatus
// nor solutionCount.
TSearchStatus NextSolution(TSearchStatus status);
