// The search state and the resumable depth-first search over bank states.
#include "engine/search.h"

TPersonSet bank;
std::uint8_t path[MaxCrossings + 1];
std::uint8_t depth;
std::uint8_t visited[64];
TSearchStatus searchStatus;
std::uint16_t solutionCount;

#ifdef RC_COUNT_WORK
std::uint32_t moveTests;
std::uint32_t deepCrossings;
#define RC_COUNT(counter) (++(counter))
#else
#define RC_COUNT(counter) ((void)0)
#endif

namespace {
constexpr TPersonSet startState = 0;
constexpr TPersonSet goalState = 63;
}  // namespace

void ResetSearch() {
  for (std::uint8_t& v : visited) v = 0;
  visited[startState] = 1;
  for (std::uint8_t& p : path) p = 0;
  bank = startState;
  depth = 0;
  searchStatus = ssStart;
  solutionCount = 0;
}

// The path lives in the array path instead of on a call stack, so that a step can stop at a
// solution and resume there at the next call. The loop moves between three stages: try load
// index i at the current depth, advance to the next index, undo the crossing in effect at the
// current depth.
TSearchStatus NextSolution(TSearchStatus status) {
  enum class Stage : std::uint8_t { Try, Advance, Undo };
  Stage stage = Stage::Try;
  std::uint8_t i = 1;  // the load index being tried at depth

  switch (status) {
    case ssExhausted: return ssExhausted;
    case ssFound:
      stage = Stage::Undo;  // take back the crossing that reached the goal, go on after it
      break;
    case ssStart:
      depth = 1;
      bank = startState;
      break;
  }

  for (;;) {
    switch (stage) {
      case Stage::Try:
        RC_COUNT(moveTests);
        if (!CanMove(i, depth)) {
          stage = Stage::Advance;
          break;
        }
        path[depth] = i;
        bank ^= loads[i];
        visited[bank] = 1;
        if (bank == goalState) return ssFound;  // the goal test comes before the depth limit
        if (depth == MaxCrossings) {
          RC_COUNT(deepCrossings);
          stage = Stage::Undo;  // no deeper crossing: take it back, try the next index
          break;
        }
        ++depth;
        i = 1;
        break;
      case Stage::Advance:
        if (i < loadCount) {
          ++i;
          stage = Stage::Try;
          break;
        }
        if (depth == 1) return ssExhausted;
        --depth;  // nothing is in effect at the spent depth: its path entry is already 0
        stage = Stage::Undo;
        break;
      case Stage::Undo:
        i = path[depth];
        visited[bank] = 0;
        bank ^= loads[i];
        path[depth] = 0;
        stage = Stage::Advance;
        break;
    }
  }
}
