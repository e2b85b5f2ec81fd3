// The constraint kinds of start and goal banks, rowers by the crossing's number, loads that
// follow the load before, allowed loads and group rules: each judged directly on small groups
// and crossings, with its sentence, and read from descriptions as the reader's table reads them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "solver/read_definition.h"
#include "solver/rules/allowed.h"
#include "solver/rules/groups.h"
#include "solver/rules/shifts.h"
#include "solver/rules/weight_change.h"
#include "solver/shortest.h"
#include "solver/state_space.h"
#include "solver/words.h"

namespace {

using solver::Group;

solver::Definition Read(const std::string& text) {
  auto result = solver::ReadDefinition(text);
  if (const auto* error = std::get_if<solver::DescriptionError>(&result))
    ADD_FAILURE() << error->line << ":" << error->column << ": " << error->what;
  return std::get<solver::Definition>(std::move(result));
}

// The group a text names, one label a character ("ABb"), from the kinds' labels.
Group GroupOf(const solver::Persons& persons, const std::string& text) {
  Group g = 0;
  for (char c : text) {
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      if (persons.Kinds()[k].label == std::string(1, c)) g += persons.Unit(k);
    }
  }
  return g;
}

// Four neighbours, a mayor, two bags with their owners A and B, a thief.
solver::Persons Village() {
  std::vector<solver::Kind> kinds;
  const auto add = [&kinds](const std::string& name, const std::string& label) {
    solver::Kind kind;
    kind.name = name;
    kind.label = label;
    kinds.push_back(kind);
  };
  for (const char* label : {"A", "B", "C", "D"}) add(std::string("neighbour ") + label, label);
  add("mayor", "M");
  add("bag a", "a");
  add("bag b", "b");
  add("thief", "T");
  return solver::Persons(std::move(kinds));
}

TEST(GroupRules, DecideAndExplain) {
  const solver::Persons persons = Village();
  const solver::Words words(persons);
  const auto g = [&](const char* text) { return GroupOf(persons, text); };
  const solver::NotLeftTogether neighbours(persons, g("ABCD"), g("M"));
  const solver::Owned bags({{5, 0}, {6, 1}}, g("T"));
  const solver::NumberOf atMostTwo(g("ABCD"), 2, false);
  const solver::NumberOf exactlyOne(g("MT"), 1, true);
  struct Case {
    const solver::Rule& rule;
    const char* group;
    bool allowed;
    const char* why;  // the sentence of a refused group, on the far bank
  };
  const Case cases[] = {
      {neighbours, "A", true, ""},
      {neighbours, "ABCD", true, ""},
      {neighbours, "ABM", true, ""},
      {neighbours, "AB", false,
       "neighbour A and neighbour B would be left together on the far bank without neighbour C "
       "and neighbour D, and without the mayor"},
      {neighbours, "ABCT", false, ""},
      {bags, "aT", false,
       "bag a would be with the thief on the far bank, without its owner, neighbour A"},
      {bags, "aAT", true, ""},
      {bags, "abAT", false,
       "bag b would be with the thief on the far bank, without its owner, neighbour B"},
      {bags, "ab", true, ""},
      {atMostTwo, "ABM", true, ""},
      {atMostTwo, "ABC", false,
       "neighbour A, neighbour B and neighbour C would be on the far bank: "
       "3 of neighbour A, neighbour B, neighbour C and neighbour D, more than 2"},
      {exactlyOne, "", true, ""},
      {exactlyOne, "AM", true, ""},
      {exactlyOne, "MT", false, ""},
      {exactlyOne, "AB", false,
       "the mayor and the thief would be missing on the far bank (exactly 1 of them must be "
       "there)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rule.Allows(persons, g(c.group)), c.allowed) << c.group;
    if (!c.allowed && *c.why) {
      EXPECT_EQ(c.rule.Why(words, g(c.group), solver::Place::farBank), c.why) << c.group;
    }
  }
  EXPECT_EQ(neighbours.Statement(words),
            "no two or more of neighbour A, neighbour B, neighbour C and neighbour D may be left "
            "together without all the others unless the mayor is there");
}

// Step of a crossing: its number, load and the load before.
solver::Step StepOf(int number, Group load, Group previous = 0) {
  solver::Step step;
  step.number = number;
  step.load = load;
  step.previousLoad = previous;
  return step;
}

TEST(LoadRules, ByNumberByTheLoadBeforeAndAllowed) {
  // Day rowers (crossings 1-2 of 4), night rowers (3-4), one who rows any time, weights 1-3.
  std::vector<solver::Kind> kinds(3);
  const char* names[] = {"squirrel", "raccoon", "lion"};
  const char* labels[] = {"S", "R", "L"};
  for (std::size_t k = 0; k < 3; ++k) {
    kinds[k].name = names[k];
    kinds[k].label = labels[k];
    kinds[k].count = k < 2 ? 2 : 1;
    kinds[k].weight = static_cast<int>(k) + 1;
  }
  kinds[0].rowPeriod = kinds[1].rowPeriod = 4;
  kinds[0].rowCrossings = 0b0011;
  kinds[1].rowCrossings = 0b1100;
  const solver::Persons persons(kinds);
  const solver::Words words(persons);
  const Group s = persons.Unit(0), r = persons.Unit(1), l = persons.Unit(2);
  const solver::RowersByCrossing shifts(persons);
  EXPECT_EQ(shifts.Period(), 4);
  struct ByNumber {
    int number;
    Group load;
    bool allowed;
  };
  for (const ByNumber& c : {ByNumber{1, s, true},
                            {2, s + s, true},
                            {3, s, false},
                            {5, s, true},
                            {4, r, true},
                            {6, r, false},
                            {7, r + s, true},
                            {2, l, true}}) {
    EXPECT_EQ(shifts.Allows(persons, StepOf(c.number, c.load)), c.allowed)
        << c.number << " " << persons.Text(c.load);
  }
  EXPECT_EQ(shifts.Why(words, StepOf(3, s + s)),
            "nobody in the boat may row on crossing 3 (2 squirrels row only on crossings 1 and 2 "
            "of every 4)");

  const solver::WeightChange change(1);
  struct ByBefore {
    Group load, previous;
    bool allowed;
  };
  for (const ByBefore& c : {ByBefore{l + r, 0, true},
                            {l + r, l + s, true},
                            {l + r, s, false},
                            {s, r, true},
                            {s, l, false},
                            {r + r, l, true}}) {
    EXPECT_EQ(change.Allows(persons, StepOf(2, c.load, c.previous)), c.allowed)
        << persons.Text(c.load) << " after " << persons.Text(c.previous);
  }
  EXPECT_EQ(change.PreviousKey(persons, r + s), change.PreviousKey(persons, l));
  EXPECT_EQ(change.Why(words, StepOf(2, s, l)),
            "1 squirrel weighs 1, more than 1 from the 3 of the crossing before");

  // Any one person, two of one kind, or a squirrel with a raccoon (named by label).
  solver::AllowedLoad one{1, false, {}, {}}, alike{2, true, {}, {}},
      pair{2, false, {{0}, {1}}, {"S", "R"}};
  const solver::AllowedLoads allowed({one, alike, pair});
  for (const ByBefore& c : {ByBefore{s, 0, true},
                            {s + s, 0, true},
                            {s + r, 0, true},
                            {s + l, 0, false},
                            {r + l, 0, false},
                            {s + s + r, 0, false}}) {
    EXPECT_EQ(allowed.Allows(persons, StepOf(1, c.load)), c.allowed) << persons.Text(c.load);
  }
  EXPECT_EQ(allowed.Why(words, StepOf(1, s + l)),
            "1 squirrel and the lion are not a load the boat may carry (it carries only any 1 "
            "person; any 2 persons of one kind; or a squirrel and a raccoon)");
}

TEST(Descriptions, StartGoalCapacityAndPictures) {
  // The farmer alone, starting across with the boat, wants the near bank.
  const solver::StateSpace back(Read(R"({"persons": [{"label": "F", "start": "far"}],
      "boat": {"capacity": 1, "start": "far"}, "goal": {"near": ["F"]}})"));
  EXPECT_EQ(back.Arrangement(back.Start()), back.Everyone());
  EXPECT_TRUE(solver::StateSpace::BoatFar(back.Start()));
  EXPECT_EQ(back.MinimumCrossings(), 1);
  EXPECT_FALSE(back.Phased());
  // The goal may leave the boat where it started: two crossings there and back.
  const solver::StateSpace round(
      Read(R"({"persons": [{"label": "F"}, {"label": "G", "rows": false}],
      "boat": {"capacity": 2}, "goal": {"far": ["G"], "boat": "near"}})"));
  EXPECT_EQ(round.MinimumCrossings(), 2);
  // Capacity from the allowed loads, or from the weight limit (the lightest first).
  EXPECT_EQ(Read(R"({"persons": [{"label": "A"}, {"label": "B"}, {"label": "C"}],
      "boat": {"allowed": [["A"], ["A", "B", "C"]]}})")
                .boat.capacity,
            3);
  EXPECT_EQ(
      Read(R"({"persons": [{"label": "A", "weight": 50}, {"label": "c", "count": 3, "weight": 20}],
      "boat": {"max_weight": 65}})")
          .boat.capacity,
      3);
  // A picture is one grapheme cluster: a joined emoji, a flag, a keycap, a letter with its mark.
  for (const char* picture : {"🧑‍🌾", "🇫🇷", "1️⃣", "é", "🐿️", "👍🏽", "W"}) {
    const std::string text = std::string(R"({"persons": [{"label": "F", "picture": ")") + picture +
                             R"("}], "boat": {"capacity": 1}})";
    EXPECT_TRUE(std::holds_alternative<solver::Definition>(solver::ReadDefinition(text)))
        << picture;
  }
  for (const char* picture : {"", "ab", "🐺🐐", "\u0301", "a\u200d", "🇫🇷🇫"}) {
    const std::string text = std::string(R"({"persons": [{"label": "F", "picture": ")") + picture +
                             R"("}], "boat": {"capacity": 1}})";
    EXPECT_TRUE(std::holds_alternative<solver::DescriptionError>(solver::ReadDefinition(text)))
        << picture;
  }
}

// R rows only on odd crossings, E any time, p and q are carried, two at a time. Without R's
// pattern 24 shortest solutions of 5 crossings; with it only the 6 in which E rows every crossing
// back. With E rowing only on even crossings as well, nobody can bring the boat back after the
// second crossing over... and the puzzle has no solution.
TEST(PhasedSearch, RowersByPatternChangeTheAnswer) {
  const std::string rowers = R"([{"label": "R", "rows_on": {"every": 2, "crossings": [1]}}, )";
  const std::string carried = R"({"label": "p", "rows": false}, {"label": "q", "rows": false}])";
  const auto shortest = [](const std::string& persons) {
    const solver::StateSpace puzzle(
        Read(R"({"persons": )" + persons + R"(, "boat": {"capacity": 2}})"));
    const solver::ShortestAnswer answer = solver::Shortest(puzzle, 1000, solver::NoRepeat::State);
    return std::make_pair(answer.minimumCrossings, answer.shortestSolutions.ToString());
  };
  EXPECT_EQ(shortest(R"([{"label": "R"}, {"label": "E"}, )" + carried),
            std::make_pair(std::optional<int>(5), std::string("24")));
  EXPECT_EQ(shortest(rowers + R"({"label": "E"}, )" + carried),
            std::make_pair(std::optional<int>(5), std::string("6")));
  EXPECT_EQ(
      shortest(rowers + R"({"label": "E", "rows_on": {"every": 2, "crossings": [2]}}, )" + carried),
      std::make_pair(std::optional<int>(), std::string("0")));
}

}  // namespace
