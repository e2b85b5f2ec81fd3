// The legality engine, each kind of rule directly: a few crossings replayed through
// Legality::Broken (the same objects the state space asks), the first broken rule's sentence,
// and what the state space makes of the same rule; the families against their descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "solver/read_definition.h"
#include "solver/state_space.h"

namespace {

using solver::Group;
using solver::StateSpace;

solver::Definition Read(const std::string& json) {
  auto result = solver::ReadDefinition(json);
  if (const auto* error = std::get_if<solver::DescriptionError>(&result))
    ADD_FAILURE() << error->line << ":" << error->column << ": " << error->what;
  return std::get<solver::Definition>(std::move(result));
}

solver::Definition Example(const std::string& name) {
  std::ifstream file(std::string(EXAMPLES_PATH) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return Read(text.str());
}

// A load from its labels, one character each.
Group LoadOf(const solver::Persons& persons, const std::string& labels) {
  Group load = 0;
  for (const char c : labels) {
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      if (persons.Kinds()[k].label == std::string(1, c)) load += persons.Unit(k);
    }
  }
  return load;
}

// The crossings ("Aa" over, "<A" back) replayed from the start: the first broken rule's
// sentence with its crossing ("3: ..."; "end: ..." for the finish), or "valid".
std::string Replay(const StateSpace& puzzle, const std::vector<std::string>& crossings) {
  const solver::Legality& rules = puzzle.Rules();
  const solver::Persons& persons = puzzle.Described().persons;
  Group far = 0;
  bool boatFar = false;
  std::uint32_t minutes = 0;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const bool back = crossings[i].starts_with("<");
    solver::Step step;
    step.number = static_cast<int>(i + 1);
    step.load = LoadOf(persons, back ? crossings[i].substr(1) : crossings[i]);
    step.over = !back;
    step.boatFar = boatFar;
    step.farBefore = far;
    if (const std::string past = rules.PastGoal(step); !past.empty())
      return std::to_string(i + 1) + ": " + past;
    if (const std::string why = rules.Broken(step); !why.empty())
      return std::to_string(i + 1) + ": " + why;
    // What the check said is what the state space does: the load is one of its loads.
    EXPECT_TRUE(puzzle.LoadIsLegal(step.load)) << crossings[i];
    std::uint32_t slowest = 0;
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      if (persons.Count(step.load, k) > 0)
        slowest = std::max(slowest, static_cast<std::uint32_t>(persons.Kinds()[k].time));
    }
    minutes += slowest;
    far = step.FarAfter();
    boatFar = !boatFar;
    EXPECT_TRUE(puzzle.ArrangementIsSafe(far, boatFar)) << crossings[i];
    EXPECT_NE(puzzle.StateOf(far, boatFar), StateSpace::noState) << crossings[i];
  }
  solver::Finish finish{static_cast<int>(crossings.size()), far, boatFar, minutes};
  if (const std::string why = rules.Broken(finish); !why.empty()) return "end: " + why;
  return "valid";
}

const char* const oneRower = R"({"persons": [{"name": "farmer", "label": "F"},
  {"name": "goat", "label": "G", "rows": false}], "boat": {"capacity": 2}})";

const char* const goatOnly = R"({"persons": [{"name": "farmer", "label": "F"},
  {"name": "goat", "label": "G"}], "boat": {"capacity": 2}, "goal": ["G"]})";

// Each kind of rule and boat constraint: a broken answer, the sentence that names the rule and
// the persons, and (where the kind allows it) an answer the kind lets through.
TEST(Legality, EachKindDecidesAndExplains) {
  struct Case {
    solver::Definition definition;
    std::vector<std::string> crossings;
    std::string verdict;
  };
  const Case cases[] = {
      // The boat: side, size, where the persons are.
      {Example("wolf-goat-cabbage.json"),
       {"FG", "FG"},
       "2: the boat is on the far bank, so it must go back (<--)"},
      {Example("wolf-goat-cabbage.json"),
       {"<F"},
       "1: the boat is on the near bank, so it must go over (-->)"},
      {Example("wolf-goat-cabbage.json"), {""}, "1: the boat cannot cross empty"},
      {Example("wolf-goat-cabbage.json"), {"FGC"}, "1: the boat holds at most 2 persons, not 3"},
      {Example("wolf-goat-cabbage.json"), {"FG", "<W"}, "2: wolf is not on the far bank"},
      // Weight, rowers, forbidden loads, who crosses alone or only with someone.
      {Example("alcuin-weights.json"),
       {"Mc"},
       "1: the man and 1 child weigh 3 together, but the boat carries at most 2"},
      {Example("alcuin-weights.json"),
       {"cc", "<c", "M", "<c", "cc", "<c", "W", "<c", "cc"},
       "valid"},
      {Read(oneRower), {"G"}, "1: nobody in the boat can row (goat)"},
      {Read(oneRower), {"FG"}, "valid"},
      {Example("wolf-goat-cabbage.json"), {"WG"}, "1: nobody in the boat can row (wolf, goat)"},
      {Read(R"({"persons": [{"name": "husband A", "label": "A"}, {"name": "wife a", "label": "a"}],
                "boat": {"capacity": 2, "forbidden": [["A", "a"]]}})"),
       {"Aa"},
       "1: husband A and wife a may not cross together"},
      {Example("crossing-the-stream.json"), {"Ms"}, "1: Mr. Softleigh may cross only alone"},
      {Read(R"({"persons": [{"name": "Ann", "label": "A"}, {"name": "Bob", "label": "B"}],
                "boat": {"capacity": 2, "alone": ["A", "B"]}})"),
       {"AB"},
       "1: Ann and Bob may each cross only alone"},
      {Example("family-policeman-thief.json"),
       {"TF"},
       "1: the thief may cross only with the policeman"},
      // Rules on the banks and in the boat.
      {Example("wolf-goat-cabbage.json"),
       {"FW"},
       "1: the goat would be alone with the cabbage on the near bank, without the farmer"},
      {Example("wolf-goat-cabbage.json"),
       {"FG", "<F", "FW", "<F"},
       "4: the wolf would be alone with the goat on the far bank, without the farmer"},
      {Example("family-policeman-thief.json"),
       {"PT", "<P", "Ps", "<P"},
       "4: the thief would be alone with 1 son on the far bank, without the policeman"},
      {Example("family-policeman-thief.json"),
       {"Fs"},
       "1: the mother would be with 1 son on the near bank, without the father"},
      {Read(R"({"persons": [{"name": "mother", "label": "M"}, {"name": "son", "label": "s",
                "count": 2, "rows": false}], "boat": {"capacity": 2},
                "rules": [{"apart": "s", "unless": "M"}]})"),
       {"M"},
       "1: 2 sons would be together on the near bank, without the mother"},
      {Example("missionaries-3.json"),
       {"CC", "<C", "MM"},
       "3: 2 cannibals would outnumber 1 missionary on the near bank"},
      {Example("missionaries-4-boat-3.json"),
       {"MCC"},
       "1: 2 cannibals would outnumber 1 missionary in the boat"},
      {Example("couples-3.json"),
       {"Ab"},
       "1: wife b would be with husband A in the boat without husband B"},
      {Example("couples-3.json"),
       {"AB"},
       "1: wife a would be with husband C on the near bank without husband A"},
      // The end: the goal, a crossing past it, the time limit.
      {Example("wolf-goat-cabbage.json"),
       {"FG"},
       "end: the wolf and the cabbage are still on the near bank"},
      {Example("wolf-goat-cabbage.json"),
       {"FG", "<F", "FW", "<FG", "FC", "<F", "FG", "<F"},
       "8: everyone is across already after crossing 7"},
      {Read(goatOnly), {"FG"}, "end: the farmer should end on the near bank"},
      {Read(goatOnly), {"F"}, "end: the goat should end on the far bank"},
      {Read(goatOnly), {"FG", "<F"}, "end: the boat should end on the far bank"},
      {Read(goatOnly), {"G", "<G"}, "2: the goal is reached already after crossing 1"},
      {Example("bridge-and-torch-15.json"),
       {"18", "<1", "15", "<1", "12"},
       "end: it takes 17 minutes, over the limit of 15"},
      {Example("bridge-and-torch-15.json"), {"12", "<1", "58", "<2", "12"}, "valid"},
  };
  for (const Case& c : cases) {
    const StateSpace puzzle(c.definition);
    std::string crossings;
    for (const std::string& s : c.crossings) crossings += "[" + s + "]";
    EXPECT_EQ(Replay(puzzle, c.crossings), c.verdict) << c.definition.name << " " << crossings;
  }
}

// Two couples and a ferryman: the jealous rule without its shortcut for loads (not everyone is
// one of a pair), so the state space checks both banks of every crossing itself.
const char* const couplesAndFerryman = R"({"persons": [
  {"name": "husband A", "label": "A"}, {"name": "wife a", "label": "a", "role": "wife", "partner": "A"},
  {"name": "husband B", "label": "B"}, {"name": "wife b", "label": "b", "role": "wife", "partner": "B"},
  {"name": "ferryman", "label": "F"}], "boat": {"capacity": 2}, "rules": [{"jealous": "wife"}]})";

// What a rule refuses, the state space never offers: no load it refuses among the loads, no
// state whose banks it refuses.
TEST(Legality, TheStateSpaceAsksTheSameRules) {
  for (const char* name :
       {"alcuin-weights.json", "crossing-the-stream.json", "family-policeman-thief.json",
        "wolf-goat-cabbage.json", "missionaries-3.json", "couples-3.json", "soldiers-and-boys.json",
        couplesAndFerryman}) {
    const StateSpace puzzle(std::string(name).ends_with(".json") ? Example(name) : Read(name));
    const solver::Legality& rules = puzzle.Rules();
    for (const Group load : puzzle.Loads()) {
      solver::Step step;
      step.load = load;
      // From the start every load stands on the boat's bank; only the rules of the load and
      // the boat can refuse it there, never a bank.
      const std::string why = rules.Broken(step);
      EXPECT_TRUE(why.empty() || why.find("bank") != std::string::npos) << name << ": " << why;
    }
    for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
      if (!puzzle.IsState(s)) continue;
      const Group far = puzzle.Arrangement(s);
      for (const StateSpace::Move& move : puzzle.Moves(s)) {
        solver::Step step;
        step.load = puzzle.Loads()[move.load];
        step.boatFar = StateSpace::BoatFar(s);
        step.over = !step.boatFar;
        step.farBefore = far;
        EXPECT_EQ(rules.Broken(step), "") << name;
      }
    }
  }
}

// A family written as a description gets the family's own sentences, word for word.
TEST(Legality, DescriptionsSpeakAsTheFamilies) {
  struct Case {
    solver::Description family;
    const char* file;
    std::vector<std::string> crossings;
  };
  const Case cases[] = {
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"bc", "<c", "Aa"}},
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"Aa", "<A", "bc", "<b", "AB"}},
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"Ab"}},
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"ABC"}},
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"Aa", "<B"}},
      {{solver::Family::Couples, 3, 2}, "couples-3.json", {"Aa", "<A", "bc", "<a", "BC"}},
      {{solver::Family::Missionaries, 3, 2}, "missionaries-3.json", {"CC", "<C", "MM"}},
      {{solver::Family::Missionaries, 3, 2}, "missionaries-3.json", {"MC", "<C"}},
      {{solver::Family::Missionaries, 3, 2}, "missionaries-3.json", {"MC", "<MM"}},
      {{solver::Family::Missionaries, 4, 3}, "missionaries-4-boat-3.json", {"MCC"}},
  };
  for (const Case& c : cases) {
    const StateSpace family(c.family), described(Example(c.file));
    const std::string said = Replay(family, c.crossings);
    EXPECT_NE(said, "valid") << c.file;
    EXPECT_EQ(Replay(described, c.crossings), said) << c.file;
  }
}

}  // namespace
