// The built-in families of puzzles (n jealous couples, n missionaries and n cannibals, a boat of
// k): their names, the sizes each mode supports, and their definitions (one file each, in
// solver/families/).
#pragma once

#include <cstdint>
#include <string>

#include "solver/definition.h"

namespace solver {

enum class Family : std::uint8_t {
  Couples,       // husbands A B C ..., wives a b c ...; no wife with another man unless her
                 // husband is there, on either bank or in the boat
  Missionaries,  // n missionaries (M) and n cannibals (C); wherever missionaries are, on a bank
                 // or in the boat, the cannibals there may not outnumber them
};

// The name used on the command line and in JSON: "couples" or "missionaries".
const char* FamilyName(Family family);

// One puzzle of a family: n couples (or n missionaries and n cannibals), a boat of 1 to boat
// persons. The boat never crosses empty.
struct Description {
  Family family = Family::Couples;
  int n = 3;
  int boat = 2;
  friend bool operator==(const Description&, const Description&) = default;
};

// What a run does with a puzzle; the supported sizes depend on it.
enum class Mode : std::uint8_t {
  List,      // the solutions of at most L crossings (listing, --count, --stats)
  Shortest,  // minimum crossings, counts of shortest sequences, the first one
  Table,     // minimum crossings only, for a grid of puzzles
  Graph,     // the state graph (DOT)
};

struct Range {
  int low, high;  // inclusive
  bool Contains(int v) const { return v >= low && v <= high; }
};

// The sizes a mode supports for a family, as data (the front end may quote them in its help).
struct Limits {
  Range n;
  Range boat;
};
Limits SupportedLimits(Family family, Mode mode);

// The most crossings a listing may be asked for (--max-crossings). Listing is exponential in it;
// the lister prunes every branch that cannot reach the goal in time, so a hopeless run ends soon,
// but a large L on a large puzzle can run as long as the user lets it (it is interruptible).
constexpr Range maxCrossingsRange{1, 1000};

// Empty when the puzzle is supported for the mode; otherwise one line naming the problem and the
// allowed range, e.g. "the number of couples must be from 1 to 10 (not 11)" or "the boat must
// hold from 1 to 6 persons (not 0)". No program name, no trailing newline.
std::string Problem(const Description& puzzle, Mode mode);

// The puzzle as a definition. The description must be supported for some mode; throws
// std::invalid_argument with Problem's text otherwise.
Definition Define(const Description& puzzle);

// Each family's own file: its definition (no range checks) and its sizes.
Definition CouplesDefinition(int n, int boat);
Definition MissionariesDefinition(int n, int boat);

}  // namespace solver
