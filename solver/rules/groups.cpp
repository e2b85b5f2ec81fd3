// Group rules: counts over the persons a rule names, kind by kind.
#include "solver/rules/groups.h"

namespace solver {

namespace {

// How many persons of group are also in set (set holding whole kinds).
int Among(const Persons& persons, Group group, Group set) {
  int n = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    // Set only selects the kind; the number comes from group. With two of a kind in group and
    // three in set, this adds 2.
    if (persons.Count(set, k) > 0) n += persons.Count(group, k);
  }
  return n;
}

// The persons of group that are of set's kinds.
Group Within(const Persons& persons, Group group, Group set) {
  Group part = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    // Each kind is added at most once, as its unit times its count, so the sum is again a group
    // value that Phrase and Size can take.
    if (persons.Count(set, k) > 0)
      part += persons.Unit(k) * static_cast<Group>(persons.Count(group, k));
  }
  return part;
}

}  // namespace

NotLeftTogether::NotLeftTogether(const Persons& persons, Group m, Group p)
    : members(m), protectors(p), all(persons.Size(m)) {}

bool NotLeftTogether::Allows(const Persons& persons, Group group) const {
  const int there = Among(persons, group, members);
  // With four members, 0, 1 or 4 present pass outright, while 2 or 3 need a protector. When
  // protectors is 0 the last count is 0, so nobody can excuse them.
  return there < 2 || there == all || Among(persons, group, protectors) > 0;
}

std::string NotLeftTogether::Why(const Words& words, Group group, Place where) const {
  const Persons& persons = words.People();
  const Group present = Within(persons, group, members);
  // The subtraction leaves the absent members. It relies on members holding whole kinds, so that
  // no kind has more present than members counts.
  return words.Phrase(present) + " would be left together " + PlaceWords(where) + " without " +
         words.Phrase(members - present) +
         (protectors != 0 ? ", and without " + words.Phrase(protectors, true) : "");
}

std::string NotLeftTogether::Statement(const Words& words) const {
  return "no two or more of " + words.Kinds(members) +
         " may be left together without all the others" +
         (protectors != 0 ? " unless " + words.Kinds(protectors, true) + " is there" : "");
}

Owned::Owned(std::vector<std::pair<std::size_t, std::size_t>> o, Group t)
    : owned(std::move(o)), threats(t) {}

// Allows and Why both go through this search, so the pair named in the message is the one that
// caused the refusal. Pairs are tried in the order given.
int Owned::Unguarded(const Persons& persons, Group group) const {
  for (std::size_t i = 0; i < owned.size(); ++i) {
    const auto [k, owner] = owned[i];
    // One owner present is enough, however many of the owned kind are there.
    if (persons.Count(group, k) == 0 || persons.Count(group, owner) > 0) continue;
    for (std::size_t t = 0; t < persons.KindCount(); ++t) {
      // An owned kind may itself be among the threats; skipping it here keeps its own persons from
      // counting against it.
      if (t != k && persons.Count(threats, t) > 0 && persons.Count(group, t) > 0)
        return static_cast<int>(i);
    }
  }
  return -1;
}

bool Owned::Allows(const Persons& persons, Group group) const {
  return Unguarded(persons, group) < 0;
}

std::string Owned::Why(const Words& words, Group group, Place where) const {
  const Persons& persons = words.People();
  const int i = Unguarded(persons, group);
  // Without this return, -1 cast to an unsigned index would read far outside owned.
  if (i < 0) return {};
  const auto [k, owner] = owned[static_cast<std::size_t>(i)];
  // Takes the owned kind's own persons out again when it is also a threat, matching the t != k
  // test in Unguarded.
  const Group with =
      Within(persons, group, threats) -
      (persons.Count(threats, k) > 0 ? persons.Unit(k) * static_cast<Group>(persons.Count(group, k))
                                     : 0);
  return words.The(k) + " would be with " + words.Phrase(with) + " " + PlaceWords(where) +
         ", without its owner, " + words.The(owner);
}

std::string Owned::Statement(const Words& words) const {
  const Persons& persons = words.People();
  Group set = 0;
  for (const auto& [k, owner] : owned)
    set += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  return words.Kinds(set) + " may not be with " + words.Kinds(threats, true) +
         " unless their owner is there";
}

NumberOf::NumberOf(Group s, int n, bool e) : set(s), number(n), exactly(e) {}

bool NumberOf::Allows(const Persons& persons, Group group) const {
  const int there = Among(persons, group, set);
  // An exact number binds only where somebody is: with number 2, an empty group passes, but a
  // group holding others and none of the set fails. Otherwise 0 to 2 pass.
  return exactly ? group == 0 || there == number : there <= number;
}

std::string NumberOf::Why(const Words& words, Group group, Place where) const {
  const Persons& persons = words.People();
  const Group present = Within(persons, group, set);
  const int there = persons.Size(present);
  // A refused group can lack the whole set only under the exact form, and then there is nobody
  // present to name, so the sentence names the set instead.
  if (there == 0)
    return words.Kinds(set) + " would be missing " + PlaceWords(where) + " (exactly " +
           std::to_string(number) + " of them must be there)";
  return words.Phrase(present) + " would be " + PlaceWords(where) + ": " + std::to_string(there) +
         " of " + words.Phrase(set) + ", " + (exactly ? "not exactly " : "more than ") +
         std::to_string(number);
}

std::string NumberOf::Statement(const Words& words) const {
  if (exactly)
    return "wherever anyone is, exactly " + std::to_string(number) + " of " + words.Kinds(set) +
           " must be there";
  return "at most " + std::to_string(number) + " of " + words.Kinds(set) + " may be together";
}

}  // namespace solver
