// The statement of a puzzle, written from its definition: every constraint the solver obeys is
// said in words, so that a student can solve the puzzle from the statement alone.
#include "tools/statement.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/process.h"
#include "tools/puzzle_text.h"

namespace {

using solver::Group;

// "crossings 1 and 2", "crossing 3".
std::string CrossingList(std::uint64_t bits, int period) {
  std::vector<int> on;
  for (int c = 1; c <= period; ++c) {
    if ((bits >> (c - 1) & 1) != 0) on.push_back(c);
  }
  std::string text = on.size() == 1 ? "crossing " : "crossings ";
  for (std::size_t i = 0; i < on.size(); ++i) {
    if (i > 0) text += i + 1 == on.size() ? " and " : ", ";
    text += std::to_string(on[i]);
  }
  return text;
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string Where(const solver::Rule& rule) {
  if (rule.onBanks && rule.inBoat) return "on the banks and in the boat";
  return rule.onBanks ? "on the banks" : "in the boat";
}

// A load as the boat's lines name it: "husband A and wife a", "any 1 person".
std::string LoadWords(const solver::Persons& persons, const solver::AllowedLoad& load) {
  if (load.slots.empty())
    return "any " + std::to_string(load.size) + (load.size == 1 ? " person" : " persons") +
           (load.alike ? " of one kind" : "");
  std::string text;
  for (std::size_t i = 0; i < load.slots.size(); ++i) {
    Group kinds = 0;
    for (std::size_t k : load.slots[i]) kinds += persons.Unit(k);
    // One person of the entry: by the name of a kind of one, else "a" and the role or kind.
    const solver::Kind& kind = persons.Kinds()[load.slots[i][0]];
    const bool single = load.slots[i].size() == 1 && kind.count == 1 && kind.label == load.names[i];
    const std::string one =
        single ? persons.Names(kinds)
               : "a " + (load.slots[i].size() == 1 && kind.label == load.names[i] ? kind.name
                                                                                  : load.names[i]);
    if (i > 0) text += i + 1 == load.slots.size() ? " and " : ", ";
    text += one;
  }
  return text;
}

}  // namespace

void PrintStatement(const solver::StateSpace& puzzle) {
  const solver::Definition& d = puzzle.Described();
  const solver::Persons& persons = d.persons;
  const solver::Boat& boat = d.boat;
  std::string out = PuzzleText(puzzle) + "\n";
  if (!d.source.empty()) out += "Source: " + d.source + "\n";
  if (!d.comment.empty()) out += "\n" + d.comment + "\n";

  out += "\nPersons:\n";
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const solver::Kind& kind = persons.Kinds()[k];
    std::string line = "  " + kind.label + (kind.picture.empty() ? "" : " " + kind.picture) +
                       " = " + (kind.count > 1 ? std::to_string(kind.count) + " x " : "") +
                       kind.name;
    std::vector<std::string> notes;
    if (!kind.role.empty() && kind.role != kind.name) notes.push_back("a " + kind.role);
    if (kind.weight > 0 && boat.maxWeight > 0)
      notes.push_back("weighs " + std::to_string(kind.weight));
    else if (kind.weight > 0 && boat.maxWeightChange >= 0)
      notes.push_back("weighs " + std::to_string(kind.weight));
    if (kind.time > 0) notes.push_back("crosses in " + std::to_string(kind.time) + " min");
    if (!kind.rows && boat.needsRower) notes.push_back("cannot row");
    if (kind.rows && kind.rowPeriod > 0 && boat.needsRower)
      notes.push_back("rows only on " + CrossingList(kind.rowCrossings, kind.rowPeriod) +
                      " of every " + std::to_string(kind.rowPeriod));
    if (kind.startsFar) notes.push_back("starts on the far bank");
    for (std::size_t i = 0; i < notes.size(); ++i) line += (i == 0 ? " (" : ", ") + notes[i];
    out += line + (notes.empty() ? "" : ")") + "\n";
  }
  if (d.start == 0)
    out += "Everyone starts on the near bank";
  else if (d.start == puzzle.Everyone())
    out += "Everyone starts on the far bank";
  else
    out += Capitalized(persons.Names(puzzle.Everyone() - d.start)) + " start on the near bank, " +
           persons.Names(d.start) + " on the far bank";
  out += std::string(", the boat on the ") + (boat.startsFar ? "far" : "near") + " bank.\n";

  out += "\nThe boat:\n";
  out += "  - carries at most " + std::to_string(boat.capacity) +
         (boat.capacity == 1 ? " person" : " persons") +
         (boat.maxWeight > 0 ? ", weighing at most " + std::to_string(boat.maxWeight) : "") + "\n";
  out += boat.needsRower ? "  - cannot cross without someone who rows\n"
                         : "  - crosses by itself (nobody needs to row)\n";
  if (!boat.allowed.empty()) {
    out += "  - may carry only ";
    for (std::size_t i = 0; i < boat.allowed.size(); ++i) {
      if (i > 0) out += i + 1 == boat.allowed.size() ? ", or " : "; ";
      out += LoadWords(persons, boat.allowed[i]);
    }
    out += "\n";
  }
  for (Group load : boat.forbidden) out += "  - may not carry " + puzzle.Text(load) + " together\n";
  if (boat.crossesAlone != 0)
    out += "  - " + persons.Names(boat.crossesAlone) + " cross only alone\n";
  for (const solver::Boat::Needs& needs : boat.needs)
    out += "  - " + persons.Names(needs.who) + " cross only with " +
           persons.Names(needs.with, "or") + "\n";
  if (boat.maxWeightChange >= 0)
    out += "  - each crossing's total weight differs from the previous crossing's by at most " +
           std::to_string(boat.maxWeightChange) + "\n";
  if (d.RowPeriod() > 1 && boat.needsRower)
    out += "  - crossings are numbered from 1 (the first is crossing 1)\n";

  if (!d.rules.empty()) {
    out += "\nRules:\n";
    for (const auto& rule : d.rules) {
      const std::string words = rule->Statement(persons);
      out += "  - " + (words.empty() ? std::string("a rule without words") : words) + ", " +
             Where(*rule) + "\n";
    }
    out += d.boatBankCounts
               ? "  (those in the boat count on the bank where it lands)\n"
               : "  (only the bank without the boat must keep the rules: those with the boat keep "
                 "order there)\n";
  }

  out += "\nGoal: ";
  if (d.goal == puzzle.Everyone())
    out += "everyone on the far bank";
  else if (d.goal == 0)
    out += "everyone on the near bank";
  else
    out += persons.Names(d.goal) + " on the far bank, " +
           persons.Names(puzzle.Everyone() - d.goal) + " on the near bank";
  out += std::string(", the boat on the ") + (d.goalBoatFar ? "far" : "near") + " bank";
  out += d.Timed() ? ", in the least time (a crossing takes its slowest person's time)"
                   : ", in the fewest crossings";
  if (d.timeLimit) out += ", within " + std::to_string(*d.timeLimit) + " minutes";
  out += ".\n";
  std::fputs(out.c_str(), stdout);
  CheckOutput();
}
