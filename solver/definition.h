// Definition: any river-crossing puzzle as data (persons with their attributes, the boat or
// bridge, the rules on the banks and in the boat, crossing times, the goal), read by StateSpace.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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
  int weight = 0;    // with the boat's weight limit
  int time = 0;      // minutes to cross (a load takes its slowest member's); 0 when untimed
  bool rows = true;  // can row (every load needs a rower)
  std::string role;  // a kind or role rules may name ("husband", "child"), or empty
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

// A rule every group on a bank (and, where it says so, in the boat) must obey. Each kind of rule
// is one class in solver/rules/.
class Rule {
public:
  virtual ~Rule() = default;
  // The group obeys the rule.
  virtual bool Allows(const Persons& persons, Group group) const = 0;
  // Allows for many groups at once: clears allowed[i] where groups[i] breaks the rule and leaves
  // the other entries as they are. The state space checks the banks of all of a state's
  // crossings in one call, since a call a bank costs more than the check of a simple rule.
  virtual void AllowsEach(const Persons& persons, std::span<const Group> groups,
                          std::uint8_t* allowed) const;
  // An optional shortcut for the state space: for a bank whose arrangement obeys this rule on both
  // banks, appends to loads every load of 1 to capacity persons from bank that leaves on the bank
  // a group this rule allows, that this rule allows in the boat and that leaves the other bank
  // allowed when it lands, and no load that breaks the rule on the bank or in the boat (it may
  // name loads that break it on the other bank), in any order, possibly more than once; returns
  // true. False when the rule offers no such shortcut (only a rule that applies on the banks and
  // in the boat can offer one). Every load appended is still checked against the boat and the
  // other rules, and the state space takes the shortcut only where the bank a load lands on is
  // checked too (boat_bank_counts).
  virtual bool LoadsLeavingAllowed(const Persons&, Group /*bank*/, int /*capacity*/,
                                   std::vector<Group>& /*loads*/) const {
    return false;
  }
  bool onBanks = true;
  bool inBoat = true;
};

// What a single load may be, beyond its size: weight, rowers, loads forbidden or required.
struct Boat {
  int capacity = 2;   // persons, at least 1
  int maxWeight = 0;  // total weight, 0 = no limit
  bool needsRower = true;
  std::vector<Group> forbidden;  // exact loads that may not cross
  // Persons who cross only alone (with nobody else aboard).
  Group crossesAlone = 0;
  // Each: when any person of `who` is aboard, some person of `with` must be too.
  struct Needs {
    Group who, with;
  };
  std::vector<Needs> needs;
};

struct Definition {
  std::string name;  // shown in reports
  Persons persons;
  Boat boat;
  std::vector<std::shared_ptr<const Rule>> rules;
  // The persons on the boat's bank count when it lands (true, the usual reading): every
  // arrangement must leave both banks obeying the rules. False: only the bank without the boat
  // must (the one who holds the boat keeps order on its bank).
  bool boatBankCounts = true;
  std::optional<int> timeLimit;  // minutes, with crossing times
  Group goal = 0;                // who ends on the far bank (the boat with them)
  bool Timed() const;
};

}  // namespace solver
