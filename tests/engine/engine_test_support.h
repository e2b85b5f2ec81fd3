// Shared by the engine tests: a freshly started engine, whole enumerations, the puzzle's rule.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"

// The load indices of crossings 1..n of one solution.
using Path = std::vector<std::uint8_t>;

// What the window does when it is created: reset the search, then build the two tables.
inline void StartEngine() {
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
}

inline Path HeldPath() { return Path(path + 1, path + 1 + depth); }

// Steps as the GO button does, from the current status until exhaustion.
inline std::vector<Path> StepToExhaustion() {
  std::vector<Path> found;
  while ((searchStatus = NextSolution(searchStatus)) == ssFound) {
    ++solutionCount;
    found.push_back(HeldPath());
  }
  return found;
}

// Every variable of the engine, to show that a call changed nothing.
struct EngineState {
  TPersonSet bank;
  std::uint8_t depth;
  std::array<std::uint8_t, MaxCrossings + 1> path;
  std::array<std::uint8_t, 64> visited;
  TSearchStatus searchStatus;
  std::uint16_t solutionCount;
  std::array<std::uint8_t, 64> safe;
  std::array<TPersonSet, 33> loads;
  std::uint8_t loadCount;

  static EngineState Take() {
    EngineState s{::bank, ::depth, {}, {}, ::searchStatus, ::solutionCount, {}, {}, ::loadCount};
    std::copy(std::begin(::path), std::end(::path), s.path.begin());
    std::copy(std::begin(::visited), std::end(::visited), s.visited.begin());
    std::copy(std::begin(::safe), std::end(::safe), s.safe.begin());
    std::copy(std::begin(::loads), std::end(::loads), s.loads.begin());
    return s;
  }
  bool operator==(const EngineState&) const = default;
};

// The puzzle's rule, written from the persons and not from the engine's tables: no wife may be
// in the company of another husband unless her own husband is with her.
namespace rule {

struct Couple {
  TPersonSet husband, wife;
};
constexpr Couple couples[] = {{32, 16}, {8, 4}, {2, 1}};  // A a, B b, C c
constexpr TPersonSet everyone = 63;

// A group of persons (a bank or the boat) breaks the rule when one of its wives is there
// without her husband while some husband is there.
inline bool GroupIsSafe(TPersonSet group) {
  bool husbandThere = false, wifeAlone = false;
  for (const Couple& c : couples) {
    if (group & c.husband)
      husbandThere = true;
    else if (group & c.wife)
      wifeAlone = true;
  }
  return !(husbandThere && wifeAlone);
}

// A bank state is safe when both banks are.
inline bool StateIsSafe(TPersonSet farBank) {
  return GroupIsSafe(farBank) && GroupIsSafe(farBank ^ everyone);
}

// The boat carries one or two of the six persons and must itself obey the rule.
inline bool LoadIsLegal(TPersonSet load) {
  const int persons = std::popcount(static_cast<unsigned>(load));
  return (load & ~everyone) == 0 && persons >= 1 && persons <= 2 && GroupIsSafe(load);
}

}  // namespace rule
