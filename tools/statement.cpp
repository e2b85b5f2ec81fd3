// The statement of a puzzle, written from its definition: every constraint the solver obeys is
// said in words, so that a student can solve the puzzle from the statement alone.
#include "tools/statement.h"

#include <cstdio>
#include <string>
#include <vector>

#include "solver/words.h"

#include "tools/process.h"
#include "tools/puzzle_text.h"

namespace {

using solver::Group;

// Builds the whole statement in one string, section by section, and writes it at the end. The
// persons come first, then the boat, the rules and the goal, with the wording of rules and groups
// supplied by the solver's Words and each rule's Statement. Two details depend on that wording:
// weights are shown, and the default rowing line is dropped, according to words found in the boat
// rules. Changing how a rule phrases itself can therefore change other lines here.
std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Gives the scope added to a rule's sentence; with both flags set it must name both places, so
// that case is tested first.
std::string Where(const solver::Rule& rule) {
  if (rule.onBanks && rule.inBoat) return "on the banks and in the boat";
  return rule.onBanks ? "on the banks" : "in the boat";
}

}  // namespace

void PrintStatement(const solver::StateSpace& puzzle) {
  const solver::Definition& d = puzzle.Described();
  const solver::Persons& persons = d.persons;
  const solver::Words words(persons);
  std::string out = PuzzleText(puzzle) + "\n";
  if (!d.source.empty()) out += "Source: " + d.source + "\n";
  if (!d.comment.empty()) out += "\n" + d.comment + "\n";

  // Who is who: labels, pictures, names, and what the rules need to know of each.
  bool weighed = false;
  // A weight is worth telling only if some boat rule speaks of weighing, so this must be settled
  // before the persons are listed.
  for (const auto& rule : d.boatRules)
    weighed = weighed || rule->Statement(words).find("weigh") != std::string::npos;
  out += "\nPersons:\n";
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const solver::Kind& kind = persons.Kinds()[k];
    std::string line = "  " + kind.label + (kind.picture.empty() ? "" : " " + kind.picture) +
                       " = " + (kind.count > 1 ? std::to_string(kind.count) + " x " : "") +
                       kind.name;
    std::vector<std::string> notes;
    // A role equal to the name is skipped, since the line already says it.
    if (!kind.role.empty() && kind.role != kind.name) notes.push_back("a " + kind.role);
    if (kind.weight > 0 && weighed) notes.push_back("weighs " + std::to_string(kind.weight));
    if (kind.time > 0) notes.push_back("crosses in " + std::to_string(kind.time) + " min");
    if (kind.startsFar) notes.push_back("starts on the far bank");
    // The first note opens the parenthesis and later ones follow a comma, as in " (weighs 80,
    // crosses in 5 min)"; the next line closes it only if there were notes.
    for (std::size_t i = 0; i < notes.size(); ++i) line += (i == 0 ? " (" : ", ") + notes[i];
    out += line + (notes.empty() ? "" : ")") + "\n";
  }
  // start is the group on the far bank, so 0 means that nobody is there and the near bank holds
  // the rest.
  if (d.start == 0)
    out += "Everyone starts on the near bank";
  else if (d.start == puzzle.Everyone())
    out += "Everyone starts on the far bank";
  else
    out += Capitalized(words.Kinds(puzzle.Everyone() - d.start)) + " start on the near bank, " +
           words.Kinds(d.start) + " on the far bank";
  out += std::string(", the boat on the ") + (d.boat.startsFar ? "far" : "near") + " bank.\n";

  // The boat: its size, then each of its rules.
  const int capacity = d.boat.capacity;
  out += "\nThe boat:\n  - it carries " +
         (capacity == 1   ? std::string("1 person at a time")
          : capacity == 2 ? std::string("1 or 2 persons")
                          : "1 to " + std::to_string(capacity) + " persons") +
         "\n";
  // Set once a boat rule's sentence contains "row"; that sentence then stands in for the general
  // line about rowing.
  bool rowers = false;
  for (const auto& rule : d.boatRules) {
    const std::string line = rule->Statement(words);
    rowers = rowers || line.find("row") != std::string::npos;
    // A boat rule without words is left out here, whereas a rule of the list below still gets a
    // placeholder line.
    if (!line.empty()) out += "  - " + line + "\n";
  }
  if (!rowers)
    out += d.boat.needsRower ? "  - anyone can row, and someone must\n"
                             : "  - it crosses by itself (nobody needs to row)\n";

  // The note on which banks are checked belongs to this section and goes with it when there are no
  // rules.
  if (!d.rules.empty()) {
    out += "\nRules:\n";
    for (const auto& rule : d.rules) {
      const std::string line = rule->Statement(words);
      out += "  - " + (line.empty() ? std::string("a rule without words") : line) + ", " +
             Where(*rule) + "\n";
    }
    out += d.boatBankCounts ? "  (those in the boat count on the bank where it lands)\n"
                            : "  (only the bank without the boat must keep the rules: those with "
                              "the boat keep order there)\n";
  }

  out += "\nGoal: ";
  // Like start, goal holds those on the far bank; the mixed case names both groups, so nobody's
  // place is left open.
  if (d.goal == puzzle.Everyone())
    out += "everyone on the far bank";
  else if (d.goal == 0)
    out += "everyone on the near bank";
  else
    out += words.Kinds(d.goal) + " on the far bank, " + words.Kinds(puzzle.Everyone() - d.goal) +
           " on the near bank";
  out += std::string(", the boat on the ") + (d.goalBoatFar ? "far" : "near") + " bank";
  out += d.Timed() ? ", in the least time (a crossing takes its slowest person's time)"
                   : ", in the fewest crossings";
  if (d.timeLimit) out += ", within " + std::to_string(*d.timeLimit) + " minutes";
  out += ".\n";
  // fputs writes the text as it stands, so a percent sign in a name or story is not taken for a
  // format.
  std::fputs(out.c_str(), stdout);
  CheckOutput();
}
