// Words: persons as sentences name them ("husband A", "the goat", "3 cannibals"), for the rules'
// explanations and for --check's messages.
#pragma once

#include <cstddef>
#include <string>

#include "solver/persons.h"

namespace solver {

// "2 cannibals", "1 missionary", "3 boxes": a count with a noun, in the plural past one.
std::string CountOf(int n, const std::string& noun);

class Words {
public:
  // The persons must outlive the words.
  explicit Words(const Persons& people) : persons(people) {}
  const Persons& People() const { return persons; }

  // Kind k as a sentence names one of them: a name of its own as it is ("husband A", "Mr.
  // Softleigh", "the fastest"), a common noun with "the" ("the goat"). A kind of many: "a son".
  std::string The(std::size_t k) const;
  // n persons of kind k: a kind of one by The, others by count ("2 sons", "1 missionary").
  std::string Counted(std::size_t k, int n) const;
  // Everyone in a group by bare name, joined by ", ": "husband A, wife a", "1 missionary, 2
  // cannibals", "wolf, goat" (the families' messages read so).
  std::string List(Group group) const;
  // Everyone in a group as a sentence names them: "the goat and the cabbage", "husband A, wife a
  // and husband B", "2 sons"; joined with "or" when or is true.
  std::string Phrase(Group group, bool orJoined = false) const;
  // Whole kinds as a rule's statement names them: as Phrase, but a kind of many that is all
  // there by its plural alone ("raccoons", not "2 raccoons").
  std::string Kinds(Group group, bool orJoined = false) const;
  // The group of everyone of the kinds that some person of part belongs to, within group.
  Group OfKinds(Group group, Group part) const;
  // Some person of a is of a kind that b holds too.
  bool Meet(Group a, Group b) const;
  // "is" or "are" for the group as Phrase or List names it.
  const char* Is(Group group) const { return persons.Size(group) == 1 ? "is" : "are"; }

private:
  const Persons& persons;
};

}  // namespace solver
