// Definition: any river-crossing puzzle as data (persons with their attributes, the boat or
// bridge, the rules on the banks and in the boat, crossing times, the goal), read by StateSpace.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/constraint.h"
#include "solver/persons.h"

namespace solver {

// The boat's size: the most persons a load can hold (what the state space enumerates loads up
// to; the Capacity rule says it in words), and the bank it starts on. Every other rule of the
// boat is a LoadRule.
struct Boat {
  int capacity = 2;  // persons, at least 1
  bool startsFar = false;
  bool needsRower = true;  // for statements (the Rowers rules decide)
};

struct Definition {
  std::string name;             // shown in reports
  std::string source, comment;  // where the puzzle comes from, and its story (statements)
  Persons persons;
  Boat boat;
  // The rules on groups (banks, boat) and on loads (solver/constraint.h), in the order they are
  // checked and reported.
  std::vector<std::shared_ptr<const Rule>> rules;
  std::vector<std::shared_ptr<const LoadRule>> boatRules;
  // The persons on the boat's bank count when it lands (true, the usual reading): every
  // arrangement must leave both banks obeying the rules. False: only the bank without the boat
  // must (the one who holds the boat keeps order on its bank).
  bool boatBankCounts = true;
  std::optional<int> timeLimit;  // minutes, with crossing times
  Group start = 0;               // who starts on the far bank (the boat on its own side)
  Group goal = 0;                // who ends on the far bank
  bool goalBoatFar = true;       // and where the boat ends
  bool Timed() const;
};

}  // namespace solver
