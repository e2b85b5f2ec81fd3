// Each rule class against its definition written out by counts, over every group of small
// puzzles: Allows, AllowsEach (one call for many groups) and the loads Partners names for a bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "solver/definition.h"
#include "solver/rules/apart.h"
#include "solver/rules/outnumber.h"
#include "solver/rules/partners.h"

using solver::Group;
using solver::Kind;
using solver::Persons;
using solver::Rule;

namespace {

// Persons from their labels and counts.
Persons Make(const std::vector<std::pair<const char*, int>>& kinds) {
  std::vector<Kind> list;
  for (const auto& [label, count] : kinds) {
    Kind kind;
    kind.label = kind.name = label;
    kind.count = count;
    list.push_back(kind);
  }
  return Persons(list);
}

using Counts = std::vector<int>;

// Every group of the persons, with its counts by kind.
std::vector<std::pair<Group, Counts>> EveryGroup(const Persons& persons) {
  std::vector<std::pair<Group, Counts>> groups{{0, Counts(persons.KindCount(), 0)}};
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    std::vector<std::pair<Group, Counts>> more;
    for (const auto& [group, counts] : groups) {
      for (int n = 0; n <= persons.Kinds()[k].count; ++n) {
        Counts c = counts;
        c[k] = n;
        more.emplace_back(group + static_cast<Group>(n) * persons.Unit(k), c);
      }
    }
    groups = std::move(more);
  }
  return groups;
}

// The rule against its definition on every group, one at a time and all in one call (on entries
// already cleared, AllowsEach must leave them cleared).
void Compare(const std::string& name, const Persons& persons, const Rule& rule,
             const std::function<bool(const Counts&)>& definition) {
  const auto groups = EveryGroup(persons);
  std::vector<Group> all;
  std::vector<std::uint8_t> allowed;
  int broken = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& [group, counts] = groups[i];
    const bool want = definition(counts);
    broken += want ? 0 : 1;
    EXPECT_EQ(rule.Allows(persons, group), want) << name << ": " << persons.Text(group);
    all.push_back(group);
    allowed.push_back(i % 3 == 0 ? 0 : 1);
  }
  EXPECT_GT(broken, 0) << name << ": the puzzle shows nothing the rule forbids";
  rule.AllowsEach(persons, all, allowed.data());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const bool want = i % 3 != 0 && definition(groups[i].second);
    EXPECT_EQ(allowed[i] != 0, want) << name << ", AllowsEach: " << persons.Text(all[i]);
  }
}

int Sum(const Counts& c, const std::vector<std::size_t>& kinds) {
  int n = 0;
  for (std::size_t k : kinds) n += c[k];
  return n;
}

}  // namespace

TEST(Rules, ApartForbidsEveryKindTogetherWithoutAProtector) {
  struct Case {
    std::vector<std::pair<const char*, int>> kinds;
    std::vector<std::size_t> together, protectors;
  };
  const Case cases[] = {
      {{{"F", 1}, {"W", 1}, {"G", 1}, {"C", 1}}, {1, 2}, {0}},  // wolf and goat
      {{{"F", 1}, {"W", 1}, {"G", 1}, {"C", 1}}, {1, 2, 3}, {}},
      {{{"M", 3}, {"C", 2}, {"D", 1}}, {0, 1}, {2}},  // kinds of several persons
      {{{"M", 3}, {"C", 2}, {"D", 2}}, {1}, {0, 2}},  // two protectors, either one helps
  };
  for (const Case& c : cases) {
    const Persons persons = Make(c.kinds);
    Group protectors = 0;
    for (std::size_t k : c.protectors) protectors += persons.Unit(k);
    const solver::Apart rule(c.together, protectors);
    Compare("apart", persons, rule, [&](const Counts& n) {
      const bool all = std::all_of(c.together.begin(), c.together.end(),
                                   [&](std::size_t k) { return n[k] > 0; });
      return !all || Sum(n, c.protectors) > 0;
    });
  }
}

TEST(Rules, NotOutnumberedCountsBothSides) {
  struct Case {
    std::vector<std::pair<const char*, int>> kinds;
    std::vector<std::size_t> weaker, stronger;
  };
  const Case cases[] = {
      {{{"M", 3}, {"C", 3}}, {0}, {1}},               // one kind each (the fast path)
      {{{"M", 3}, {"C", 2}, {"D", 1}}, {0}, {1, 2}},  // the stronger of two kinds
      {{{"M", 2}, {"N", 1}, {"C", 3}}, {0, 1}, {2}},  // the weaker of two kinds
      {{{"X", 1}, {"C", 4}, {"M", 5}}, {2}, {1}},     // fields in another order and width
      {{{"A", 1}, {"B", 1}, {"C", 1}}, {0}, {1, 2}},  // single persons
  };
  for (const Case& c : cases) {
    const Persons persons = Make(c.kinds);
    const solver::NotOutnumbered rule(persons, c.weaker, c.stronger);
    Compare("not outnumbered", persons, rule, [&](const Counts& n) {
      return Sum(n, c.weaker) == 0 || Sum(n, c.weaker) >= Sum(n, c.stronger);
    });
  }
}

namespace {

struct PartnersCase {
  const char* name;
  std::vector<std::pair<const char*, int>> kinds;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (protector, protected)
  bool shortcut;  // every person one of a pair: LoadsLeavingAllowed answers
};

const PartnersCase partnersCases[] = {
    {"couples A a B b C c",
     {{"A", 1}, {"a", 1}, {"B", 1}, {"b", 1}, {"C", 1}, {"c", 1}},
     {{0, 1}, {2, 3}, {4, 5}},
     true},
    {"couples A B C a b c",
     {{"A", 1}, {"B", 1}, {"C", 1}, {"a", 1}, {"b", 1}, {"c", 1}},
     {{0, 3}, {1, 4}, {2, 5}},
     true},
    {"couples a A b B", {{"a", 1}, {"A", 1}, {"b", 1}, {"B", 1}}, {{1, 0}, {3, 2}}, true},
    {"couples and a stranger",
     {{"A", 1}, {"a", 1}, {"B", 1}, {"b", 1}, {"X", 1}},
     {{0, 1}, {2, 3}},
     false},
    {"a stranger first",
     {{"X", 1}, {"A", 1}, {"a", 1}, {"B", 1}, {"b", 1}},
     {{1, 2}, {3, 4}},
     false},
    {"couples and a crowd",
     {{"A", 1}, {"a", 1}, {"M", 2}, {"B", 1}, {"b", 1}},
     {{0, 1}, {3, 4}},
     false},
};

bool PartnersAllow(const PartnersCase& c, const Counts& n) {
  bool protector = false;
  for (const auto& pair : c.pairs) protector = protector || n[pair.first] > 0;
  if (!protector) return true;
  for (const auto& [husband, wife] : c.pairs) {
    if (n[wife] > 0 && n[husband] == 0) return false;
  }
  return true;
}

}  // namespace

TEST(Rules, PartnersKeepEachProtectedOneFromTheOtherProtectors) {
  for (const PartnersCase& c : partnersCases) {
    const Persons persons = Make(c.kinds);
    const solver::Partners rule(persons, c.pairs);
    Compare(c.name, persons, rule, [&](const Counts& n) { return PartnersAllow(c, n); });
  }
}

// From an arrangement whose banks both obey the rule, the shortcut names the loads of 1 to
// capacity persons from the bank that leave the bank allowed and are allowed in the boat: each one
// whose arrival leaves the other bank allowed too, and none that breaks the rule on the bank or in
// the boat. It declines when the persons are not all in pairs or the rule holds only on the banks
// or only in the boat.
TEST(Rules, PartnersNameEveryLoadThatLeavesTheBankAllowedAndNoOther) {
  for (const PartnersCase& c : partnersCases) {
    const Persons persons = Make(c.kinds);
    const auto groups = EveryGroup(persons);
    for (int capacity = 1; capacity <= 4; ++capacity) {
      for (const auto& [bank, bankCounts] : groups) {
        Counts other = Counts(persons.KindCount(), 0);
        for (std::size_t k = 0; k < other.size(); ++k)
          other[k] = persons.Kinds()[k].count - bankCounts[k];
        if (!PartnersAllow(c, bankCounts) || !PartnersAllow(c, other)) continue;
        const solver::Partners rule(persons, c.pairs);
        std::vector<Group> loads;
        const bool answered = rule.LoadsLeavingAllowed(persons, bank, capacity, loads);
        ASSERT_EQ(answered, c.shortcut) << c.name;
        if (!answered) continue;
        const std::set<Group> named(loads.begin(), loads.end());
        for (const auto& [load, loadCounts] : groups) {
          Counts left = bankCounts, arrived = other;
          bool within = load != 0 && persons.Size(load) <= capacity;
          for (std::size_t k = 0; k < left.size(); ++k) {
            within = within && loadCounts[k] <= left[k];
            left[k] -= loadCounts[k];
            arrived[k] += loadCounts[k];
          }
          const bool allowed = within && PartnersAllow(c, left) && PartnersAllow(c, loadCounts);
          const std::string where = std::string(c.name) + ", bank " + persons.Text(bank) +
                                    ", boat " + std::to_string(capacity) + ", load " +
                                    persons.Text(load);
          if (named.count(load) != 0)
            EXPECT_TRUE(allowed) << where << ": named, but not allowed";
          else if (allowed && PartnersAllow(c, arrived))
            ADD_FAILURE() << where << ": allowed, but not named";
        }
      }
    }
    for (const bool banksOnly : {true, false}) {
      solver::Partners rule(persons, c.pairs);
      (banksOnly ? rule.inBoat : rule.onBanks) = false;
      std::vector<Group> loads;
      EXPECT_FALSE(rule.LoadsLeavingAllowed(persons, persons.Everyone(), 2, loads)) << c.name;
    }
  }
}
