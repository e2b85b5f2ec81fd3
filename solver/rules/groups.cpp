// Group rules: counts over the persons a rule names, kind by kind.
#include "solver/rules/groups.h"

namespace solver {

namespace {

// How many persons of group are also in set (set holding whole kinds).
int Among(const Persons& persons, Group group, Group set) {
  int n = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(set, k) > 0) n += persons.Count(group, k);
  }
  return n;
}

}  // namespace

NotLeftTogether::NotLeftTogether(const Persons& persons, Group m, Group p)
    : members(m), protectors(p), all(persons.Size(m)) {}

bool NotLeftTogether::Allows(const Persons& persons, Group group) const {
  const int there = Among(persons, group, members);
  return there < 2 || there == all || Among(persons, group, protectors) > 0;
}

std::string NotLeftTogether::Explain(const Persons& persons, Group group,
                                     const std::string& where) const {
  Group present = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(members, k) > 0)
      present += persons.Unit(k) * static_cast<Group>(persons.Count(group, k));
  }
  return persons.Names(present) + " would be left together " + where + " without the rest of " +
         persons.Names(members) +
         (protectors != 0 ? " and without " + persons.Names(protectors) : "");
}

Owned::Owned(std::vector<std::pair<std::size_t, std::size_t>> o, Group t)
    : owned(std::move(o)), threats(t) {}

int Owned::Unguarded(const Persons& persons, Group group) const {
  for (std::size_t i = 0; i < owned.size(); ++i) {
    const auto [k, owner] = owned[i];
    if (persons.Count(group, k) == 0 || persons.Count(group, owner) > 0) continue;
    for (std::size_t t = 0; t < persons.KindCount(); ++t) {
      if (t != k && persons.Count(threats, t) > 0 && persons.Count(group, t) > 0)
        return static_cast<int>(i);
    }
  }
  return -1;
}

bool Owned::Allows(const Persons& persons, Group group) const {
  return Unguarded(persons, group) < 0;
}

std::string Owned::Explain(const Persons& persons, Group group, const std::string& where) const {
  const int i = Unguarded(persons, group);
  if (i < 0) return {};
  const auto [k, owner] = owned[static_cast<std::size_t>(i)];
  Group with = 0;
  for (std::size_t t = 0; t < persons.KindCount(); ++t) {
    if (t != k && persons.Count(threats, t) > 0)
      with += persons.Unit(t) * static_cast<Group>(persons.Count(group, t));
  }
  return persons.Kinds()[k].name + " would be with " + persons.Names(with) + " " + where +
         " without its owner, " + persons.Kinds()[owner].name;
}

NumberOf::NumberOf(Group s, int n, bool e) : set(s), number(n), exactly(e) {}

bool NumberOf::Allows(const Persons& persons, Group group) const {
  const int there = Among(persons, group, set);
  return exactly ? group == 0 || there == number : there <= number;
}

std::string NumberOf::Explain(const Persons& persons, Group group, const std::string& where) const {
  const int there = Among(persons, group, set);
  return std::string("there would be ") + std::to_string(there) + " of " + persons.Names(set) +
         " " + where + ", " + (exactly ? "not exactly " : "more than ") + std::to_string(number);
}

std::string NotLeftTogether::Statement(const Persons& persons) const {
  return "no two or more of " + persons.Names(members) +
         " may be left together without all the others" +
         (protectors != 0 ? " unless " + persons.Names(protectors, "or") + " is there" : "");
}

std::string Owned::Statement(const Persons& persons) const {
  Group set = 0;
  for (const auto& [k, owner] : owned)
    set += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  return persons.Names(set) + " may not be with " + persons.Names(threats, "or") +
         " unless their owner is there";
}

std::string NumberOf::Statement(const Persons& persons) const {
  if (exactly)
    return "wherever anyone is, exactly " + std::to_string(number) + " of " + persons.Names(set) +
           " must be there";
  return "at most " + std::to_string(number) + " of " + persons.Names(set) + " may be together";
}

}  // namespace solver
