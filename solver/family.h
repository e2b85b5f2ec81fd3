// The built-in families of puzzles (n jealous couples, n missionaries and n cannibals, a boat of
// k): their names, the sizes they support, and their definitions (one file each, in
// solver/families/).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

struct Range {
  int low, high;  // inclusive
  bool Contains(int v) const { return v >= low && v <= high; }
};

// The sizes a family supports, in every mode alike, as data (the front end quotes them in its
// help).
struct Limits {
  Range n;
  Range boat;
};
Limits SupportedLimits(Family family);

// The most crossings a listing may be asked for (--max-crossings). Listing is exponential in it;
// the lister prunes every branch that cannot reach the goal in time, so a hopeless run ends soon,
// but a large L on a large puzzle can run as long as the user lets it (it is interruptible).
constexpr Range maxCrossingsRange{1, 1000};

// A family puzzle's two sizes.
enum class Size : std::uint8_t { N, Boat };

// The one message for a size outside the supported range, e.g. "the number of couples must be
// from 1 to 10 (not 11)" or "the boat must hold from 1 to 6 persons (not 0)", with the value
// as the caller shows it (the command line quotes it as typed). No program name, no newline.
std::string OutOfRange(Family family, Size size, std::string_view value);

// Empty when the puzzle is supported; otherwise OutOfRange's message for its first size out of
// range.
std::string Problem(const Description& puzzle);

// The puzzle as a definition. The description must be supported; throws std::invalid_argument
// with Problem's text otherwise.
Definition Define(const Description& puzzle);

// Each family's own file: its definition (no range checks) and its sizes.
Definition CouplesDefinition(int n, int boat);
Definition MissionariesDefinition(int n, int boat);

}  // namespace solver
