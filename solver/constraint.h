// Constraint: the rules of a puzzle as objects that each both decide and explain: whether a
// group, a crossing or the end of a journey obeys the rule, and, asked afterwards, why not in
// one sentence about the persons involved. The state space, the lister, the counter and
// `crossings --check` all ask these same objects (through Legality); no rule is written twice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "solver/persons.h"
#include "solver/words.h"

namespace solver {

// ---------------------------------------------------------------------------------------------
// How to add a kind of rule
//
// A kind of rule is one class in solver/rules/ (a header and a .cpp file) derived from one of
// the three bases below, plus one row in the reader's table of rule kinds (Reader::RuleKinds for
// an object of the "rules" list, Reader::BoatKinds for a key of "boat", in
// solver/read_definition.cpp: the key, its other keys, a function from the JSON value to the
// rule), plus its paragraph in crossings-puzzle(5). A family built in code (solver/families/)
// pushes the rule onto Definition::rules or Definition::boatRules itself.
// Nothing else changes: the state space, the lister, the counter and --check find it through
// Definition (rules or boatRules) and Legality.
//
//   Rule      judges a group of persons where it stands: on a bank after a crossing, and (if
//             inBoat) the load in the boat. "The goat may not be alone with the cabbage."
//             The state space checks every bank of the search with it, so Allows must be fast;
//             AllowsEach (many groups a call) and LoadsLeavingAllowed are optional speed-ups.
//   LoadRule  judges a crossing by its load (and, if it says so in LooksAt, by the crossing's
//             number or the load before): capacity, weight, rowers, who crosses only alone or
//             only with someone, forbidden or allowed loads. Loads judged by the load alone are
//             tabled once when the state space is built; nothing is asked of them while searching.
//   EndRule   judges the end of a journey: the goal, the time limit.
//
// Contract of every kind:
//   - Allows is pure (no state), deterministic and cheap enough for its place.
//   - Why is asked only for a situation Allows refused, and returns one sentence without the
//     crossing's number, without a full stop, naming persons through Words ("the goat would be
//     alone with the cabbage on the near bank, without the farmer"; "3 cannibals would outnumber
//     1 missionary in the boat"). Plain words a 14-year-old reads: no option names, no JSON keys,
//     no "arrangement". Why may be slow; it is never called while searching.
//   - Statement says the rule itself in words for a puzzle's statement (crossings --statement),
//     without where it applies: "the wolf and the goat may not be together without the farmer".
//   - A rule never keeps a reference to the Persons or Words it is handed.
// Tests: each kind is tested directly (tests/solver/constraint_test.cpp): a table of groups or
// loads it allows and refuses, and the sentence for a refused one.
// ---------------------------------------------------------------------------------------------

// Where a group stands when a rule judges it.
enum class Place : std::uint8_t { nearBank, farBank, boat };

// The words for a place in a sentence: "on the near bank", "on the far bank", "in the boat".
const char* PlaceWords(Place place);

// A rule every group on a bank (and, where it says so, in the boat) must obey.
class Rule {
public:
  virtual ~Rule() = default;
  // The group obeys the rule.
  virtual bool Allows(const Persons& persons, Group group) const = 0;
  // Why the group (refused by Allows) breaks the rule where it stands, in one sentence.
  virtual std::string Why(const Words& words, Group group, Place where) const = 0;
  // The rule in words (empty for a rule without words, one a test makes up).
  virtual std::string Statement(const Words& /*words*/) const { return {}; }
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

// One crossing as a rule of the boat sees it.
struct Step {
  int number = 1;          // crossings count from 1
  Group load = 0;          // who crosses
  bool over = true;        // from the near bank to the far one
  bool boatFar = false;    // where the boat is before the crossing
  Group farBefore = 0;     // who is on the far bank before it
  Group previousLoad = 0;  // the load of the crossing before; 0 before the first
  Group FarAfter() const { return over ? farBefore + load : farBefore - load; }
};

// A rule on what may cross: judged for each crossing.
class LoadRule {
public:
  virtual ~LoadRule() = default;
  // What the rule looks at besides the load. The state space tables the legal loads once by the
  // rules of the load alone; for a rule that looks further its states carry what the rule needs
  // (a phase): the crossing's place in a pattern of Period() crossings, or what PreviousKey says
  // of the load before. --check judges every kind.
  enum class Looks : std::uint8_t { load, number, previousLoad };
  virtual Looks LooksAt() const { return Looks::load; }
  // Looks::number: Allows depends on the number only through (number - 1) % Period().
  virtual int Period() const { return 1; }
  // Looks::previousLoad: Allows depends on the load before only through this value of it (the
  // weight of the load, say); 0 before the first crossing need not differ from a load's value.
  virtual long long PreviousKey(const Persons& /*persons*/, Group /*load*/) const { return 0; }
  // The rule in words, for a puzzle's statement; empty when the boat's lines say it otherwise.
  virtual std::string Statement(const Words& words) const = 0;
  // The crossing obeys the rule (step.load is 1 or more persons, all on the boat's bank).
  virtual bool Allows(const Persons& persons, const Step& step) const = 0;
  // Why the crossing (refused by Allows) breaks the rule, in one sentence.
  virtual std::string Why(const Words& words, const Step& step) const = 0;
};

// The end of a journey as its rules see it.
struct Finish {
  int crossings = 0;  // how many were made
  Group far = 0;      // who is on the far bank
  bool boatFar = false;
  std::uint32_t minutes = 0;  // the time taken, in a timed puzzle
};

// A rule on how a journey must end.
class EndRule {
public:
  virtual ~EndRule() = default;
  virtual bool Allows(const Persons& persons, const Finish& finish) const = 0;
  virtual std::string Why(const Words& words, const Finish& finish) const = 0;
};

}  // namespace solver
