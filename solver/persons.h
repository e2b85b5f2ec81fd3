// Persons: who a puzzle moves (kinds of persons with their attributes) and the arithmetic of
// groups of them, the common ground of definitions, rules and the state space.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// A set of persons: a group on a bank, the persons on the far bank (an arrangement) or a boat
// load. One bit field a kind of person (kind k counts in units of Persons::Unit(k)), wide enough
// for the kind's count, so that arithmetic on it is exact: crossing over adds the load to the
// far bank, crossing back subtracts it, and the near bank is everyone - far. With one person a
// kind the fields are single bits: kind k is bit k. Otherwise each field has a spare top bit, so
// that comparing two groups kind by kind is one subtraction.
using Group = std::uint64_t;

// The number of bits set, in a few arithmetic steps: std::popcount calls into libgcc on the
// baseline x86-64 (no popcnt instruction there), and groups of single persons are counted on
// every load and bank.
constexpr int BitCount(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
static_assert(BitCount(0) == 0 && BitCount(0xB) == 3 && BitCount(~std::uint64_t{0}) == 64);

// Persons of one kind: interchangeable (three missionaries), or one named person (count 1).
struct Kind {
  std::string name;   // "wolf", "husband A"
  std::string label;  // the short text listings write for each of them, e.g. "W"
  int count = 1;
  int weight = 0;            // with the boat's weight limit
  int time = 0;              // minutes to cross (a load takes its slowest member's); 0 when untimed
  bool rows = true;          // can row (every load needs a rower)
  std::string role;          // a kind or role rules may name ("husband", "child"), or empty
  bool startsFar = false;    // all of the kind start on the far bank
  std::string picture = {};  // one grapheme cluster drawn beside the label (an emoji), or empty
  // Rowers by the crossing's number: with rowPeriod > 0 the kind rows only on the crossings c
  // (from 1) whose place (c - 1) % rowPeriod has its bit set in rowCrossings (and only if rows).
  int rowPeriod = 0;
  std::uint64_t rowCrossings = 0;
  // The kind can row on crossing number c (from 1).
  bool RowsOn(int c) const {
    return rows && (rowPeriod == 0 || (rowCrossings >> ((c - 1) % rowPeriod) & 1) != 0);
  }
};

// The persons of a puzzle and the arithmetic of groups over them.
class Persons {
public:
  Persons() = default;
  explicit Persons(std::vector<Kind> kinds);

  const std::vector<Kind>& Kinds() const { return kinds; }
  std::size_t KindCount() const { return kinds.size(); }
  Group Unit(std::size_t k) const { return units[k]; }
  // Kind k's field: Count(group, k) is group >> Shift(k) & Mask(k).
  int Shift(std::size_t k) const { return shifts[k]; }
  Group Mask(std::size_t k) const { return masks[k]; }
  Group Everyone() const { return everyone; }
  // How many persons of kind k a group holds.
  int Count(Group group, std::size_t k) const {
    return static_cast<int>(group >> shifts[k] & masks[k]);
  }
  // Every kind is one person: groups are plain bit sets.
  bool SinglePersons() const { return units1; }
  // group holds at least the persons of part.
  bool Contains(Group group, Group part) const {
    if (units1) return (part & ~group) == 0;
    return (((group | guards) - part) & guards) == guards;
  }
  int Size(Group group) const;
  // What the group weighs together (the kinds' weights, each times its count).
  long long Weight(Group group) const;
  // The labels in the order of the kinds, each repeated by its count; separated by blanks only
  // when some label is longer than one character. Empty group: "".
  std::string Text(Group group) const;
  // The number of arrangements (every group), or 0 when it exceeds 2^63 or the fields do not fit
  // in a group (never below 2^32 arrangements).
  std::uint64_t Arrangements() const { return arrangements; }
  // Every label is one character (couples: their letters run together).
  bool AllSingleCharacter() const { return singleCharacter; }

private:
  std::vector<Kind> kinds;
  std::vector<Group> units;
  std::vector<int> shifts;
  std::vector<Group> masks;
  Group guards = 0;  // the spare top bit of every field (none with one person a kind)
  Group everyone = 0;
  std::uint64_t arrangements = 1;
  bool singleCharacter = true;
  bool units1 = true;
};

}  // namespace solver
