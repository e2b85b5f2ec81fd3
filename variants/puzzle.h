// The puzzle's family: n jealous couples or n missionaries and n cannibals with a boat of k. Its
// description and supported ranges, persons and their text, legal loads, and the state space
// (safe arrangements with the boat on either side, the crossings between them, distances).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace variants {

enum class Family : std::uint8_t {
  Couples,       // husbands A B C ..., wives a b c ...; no wife with another man unless her
                 // husband is there, on either bank or in the boat
  Missionaries,  // n missionaries (M) and n cannibals (C); wherever missionaries are, on a bank
                 // or in the boat, the cannibals there may not outnumber them
};

// The name used on the command line and in JSON: "couples" or "missionaries".
const char* FamilyName(Family family);

// One puzzle of the family: n couples (or n missionaries and n cannibals), a boat of 1 to boat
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

// A set of persons: a group on a bank, the persons on the far bank (an arrangement) or a boat
// load. Opaque: read it with Puzzle::Text and compare it with ==. Arithmetic on it is exact:
// crossing over adds the load to the far bank, crossing back subtracts it, and the near bank is
// Puzzle::Everyone() - far. (Couples: bit k husband k, bit n + k wife k. Missionaries:
// missionaries * (n + 1) + cannibals.)
using Group = std::uint64_t;

// The safe arrangements with the boat on either side, and every legal crossing between them.
// A state is an arrangement plus the boat's side; state ids are dense, 0 .. StateSlots() - 1,
// some slots unused (IsState false). Built once in the constructor; immutable afterwards, so one
// Puzzle may be shared by any number of listers and readers.
class Puzzle {
public:
  // The description must be supported (Problem empty for some mode); throws
  // std::invalid_argument with Problem's text otherwise.
  explicit Puzzle(const Description& description);

  const Description& Describe() const { return description; }

  // --- Persons and their text
  int PersonCount() const { return 2 * description.n; }
  Group Everyone() const { return everyone; }
  // Couples: the letters in the order A a B b C c ... (no separator), e.g. "AaBb"; persons
  // beyond the 26th couple are written '?'. Missionaries: the missionaries first, then the
  // cannibals, e.g. "MMC". Empty group: "".
  std::string Text(Group group) const;
  // Counting the persons of a group (its size).
  int Size(Group group) const;

  // --- Rules
  // A group obeys the rule on its own (a bank, or the boat).
  bool GroupIsSafe(Group group) const;
  // Both banks obey the rule when far is on the far bank.
  bool ArrangementIsSafe(Group far) const;

  // --- Legal loads, in listing order: the largest first; within a size in the order of the
  // persons (A a B b ..., lexicographic over the persons), for missionaries more missionaries
  // first. Index 0 is the first load tried. For 3 couples and a boat of 2 this is the order of
  // the program's own engine.
  std::span<const Group> Loads() const { return loads; }

  // --- States: id = 2 * rank(arrangement) + side, side 0 = boat on the near bank, 1 = far.
  using StateId = std::uint32_t;
  static constexpr StateId noState = 0xFFFFFFFF;
  std::uint32_t StateSlots() const { return static_cast<std::uint32_t>(2 * ranks); }
  bool IsState(StateId s) const;                   // a safe arrangement (either side)
  StateId StateOf(Group far, bool boatFar) const;  // noState if the arrangement is unsafe
  Group Arrangement(StateId s) const;              // persons on the far bank
  static bool BoatFar(StateId s) { return (s & 1) != 0; }
  // The arrangement's rank: both states of an arrangement share it (the lister's "seen" index).
  static std::uint32_t Rank(StateId s) { return s >> 1; }
  std::uint32_t RankSlots() const { return ranks; }
  StateId Start() const { return startState; }  // everyone near, boat near
  StateId Goal() const { return goalState; }    // everyone far, boat far

  // The crossings out of a state, in load order: the load (index into Loads()) and the state
  // it leads to. Only legal crossings: the load stands on the boat's bank, is safe in the
  // boat, and the arrangement it leads to is safe.
  struct Move {
    std::uint32_t load;
    StateId to;
  };
  std::span<const Move> Moves(StateId s) const {
    return {moves.data() + moveStart[s], moves.data() + moveStart[s + 1]};
  }

  // Breadth-first distances in crossings (states as arrangement plus boat side), or
  // unreachable when there is no way.
  static constexpr std::uint32_t unreachable = 0xFFFFFFFF;
  std::uint32_t FromStart(StateId s) const { return fromStart[s]; }
  std::uint32_t ToGoal(StateId s) const { return toGoal[s]; }
  // The minimum number of crossings, or nothing when the puzzle has no solution.
  std::optional<int> MinimumCrossings() const;

private:
  Description description;
  Group everyone = 0;
  std::uint32_t ranks = 0;
  StateId startState = noState, goalState = noState;
  std::vector<Group> loads;
  std::vector<std::uint32_t> moveStart;  // StateSlots() + 1 entries
  std::vector<Move> moves;
  std::vector<std::uint32_t> fromStart, toGoal;
  std::vector<Group> arrangementOfRank;  // by rank, where validRank
  std::vector<std::uint8_t> validRank;   // 1 where the rank stands for a safe arrangement
};

}  // namespace variants
