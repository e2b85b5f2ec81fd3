// The play page's one door into the solver: JSON in, JSON out, through rc_play (WebAssembly).
//
// Every call is one JSON request with an "op"; the answer is one JSON object, valid until the
// next call. Persons are counted by kind, in the description's order: a group is an array of
// counts ([1,0,1,0] = farmer and goat). A position is {"far": group, "boatFar": bool, "state": id}
// (the state's id as the binding gave it, which in a puzzle of phases, such as rowers taking
// turns, tells apart two states of one arrangement; without it, the arrangement's first phase).
//
//  {"op":"load","text":T}       -> {"puzzle":H, "name", "persons":[{label, name, the (as a
//                                   sentence names one: "the goat", "husband A", "a son"),
//                                   count, time, rows, picture ("" or one emoji)}],
//                                   "capacity", "timed", "timeLimit"|null, "goal": group,
//                                   "goalPhrase": "the wolf and the goat", "goalBoatFar",
//                                   "start": position, "solvable"}
//                                or {"error": what, "line": L, "column": C} (as crossings says;
//                                    line and column 0: read, but too large for the page or
//                                    beyond what the search follows)
//  {"op":"cross","puzzle":H, position..., "load": group, "number": N (from 1),
//   "previous": the load before (group), "minutes": elapsed, "over": the direction written}
//                                                                   (the last four optional)
//                               -> {"legal":true, the position reached ("far", "boatFar",
//                                   "state"), "farPhrase" (who is there, in words), "line": "FG -->",
//                                   "minutes": the crossing's time, "goal": bool,
//                                   at the goal "finish": why the end breaks a rule (a time
//                                   limit passed) or ""}
//                                or {"legal":false, "sentence": the legality engine's reason,
//                                    as crossings --check words it}
//  {"op":"hint","puzzle":H, position..., "minutes": elapsed}
//                               -> {"reachable":false} or {"reachable":true, "crossings": N,
//                                   "ways": "2", "next": {"load": group, "line"} | null,
//                                   timed: "minutes": M, "fastestWays", "withinLimit"}
//  {"op":"end","puzzle":H, position..., "crossings": N, "minutes": M}
//                               -> {"sentence": why a journey may not end here, or ""}
//  {"op":"answer","puzzle":H}   -> {"solvable", "minimumCrossings", "shortestWays",
//                                   timed: "minimumTime", "fastestWays"} from the start
//  {"op":"free","puzzle":H}     -> {}
// A request the binding cannot read answers {"error": what}. Counts of ways are decimal strings
// (they outgrow 2^53). Hints follow a fastest schedule in a timed puzzle, a shortest one otherwise.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "solver/big_count.h"
#include "solver/constraint.h"
#include "solver/legality.h"
#include "solver/read_definition.h"
#include "solver/state_space.h"
#include "solver/words.h"

namespace {

using nlohmann::json;
using solver::BigCount;
using solver::Group;
using solver::StateSpace;

struct Puzzle {
  explicit Puzzle(solver::Definition d) : space(std::move(d)) {}
  StateSpace space;
  // Per state: the shortest (and, timed, fastest) ways to the goal; made when first asked for.
  std::vector<BigCount> shortestWays, fastestWays;
};

std::map<int, std::unique_ptr<Puzzle>> puzzles;
int lastHandle = 0;

// A request that cannot be answered: its reason goes back as {"error": ...}.
struct BadRequest {
  std::string what;
};

Group GroupOf(const solver::Persons& persons, const json& counts, const char* what) {
  if (!counts.is_array() || counts.size() != persons.KindCount())
    throw BadRequest{std::string(what) + " must be an array of a count per kind"};
  Group group = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (!counts[k].is_number_integer())
      throw BadRequest{std::string(what) + " must be an array of a count per kind"};
    const auto n = counts[k].get<std::int64_t>();
    if (n < 0 || n > persons.Kinds()[k].count)
      throw BadRequest{std::string(what) + " counts more persons than there are"};
    group += persons.Unit(k) * static_cast<Group>(n);
  }
  return group;
}

json CountsOf(const solver::Persons& persons, Group group) {
  json counts = json::array();
  for (std::size_t k = 0; k < persons.KindCount(); ++k) counts.push_back(persons.Count(group, k));
  return counts;
}

Puzzle& PuzzleOf(const json& request) {
  const auto found = request.contains("puzzle") && request["puzzle"].is_number_integer()
                         ? puzzles.find(request["puzzle"].get<int>())
                         : puzzles.end();
  if (found == puzzles.end()) throw BadRequest{"no such puzzle"};
  return *found->second;
}

// The state a request names; a position the puzzle cannot reach from its start is refused. The
// state's id ("state", as the binding gave it) tells apart the phases of one arrangement in a
// phased puzzle; without it, the arrangement's first phase.
StateSpace::StateId StateOf(const StateSpace& space, const json& request) {
  const Group far = GroupOf(space.Described().persons, request.value("far", json()), "far");
  if (!request.contains("boatFar") || !request["boatFar"].is_boolean())
    throw BadRequest{"boatFar must be true or false"};
  const bool boatFar = request["boatFar"].get<bool>();
  if (request.contains("state")) {
    if (!request["state"].is_number_unsigned()) throw BadRequest{"state must be a state's id"};
    const auto s = request["state"].get<std::uint64_t>();
    if (s >= space.StateSlots() || !space.IsState(static_cast<StateSpace::StateId>(s)) ||
        space.Arrangement(static_cast<StateSpace::StateId>(s)) != far ||
        StateSpace::BoatFar(static_cast<StateSpace::StateId>(s)) != boatFar)
      throw BadRequest{"the state is not the position given"};
    return static_cast<StateSpace::StateId>(s);
  }
  const StateSpace::StateId s = space.StateOf(far, boatFar);
  if (s == StateSpace::noState) throw BadRequest{"the position cannot be reached from the start"};
  return s;
}

// Why the rules refuse a crossing, in the legality engine's sentence (the one --check prints);
// empty when they allow it. number: the crossing's number from 1; previous: the load before.
// over: the direction the crossing was written with (a checked answer), else the boat's way.
std::string Refusal(const StateSpace& space, StateSpace::StateId s, Group load, int number,
                    Group previous, std::optional<bool> over) {
  solver::Step step;
  step.number = number;
  step.load = load;
  step.boatFar = StateSpace::BoatFar(s);
  step.over = over.value_or(!step.boatFar);
  step.farBefore = space.Arrangement(s);
  step.previousLoad = previous;
  if (std::string past = space.Rules().PastGoal(step); !past.empty()) return past;
  return space.Rules().Broken(step);
}

// Why a journey may not end in state s (the goal not reached, a time limit passed), or empty.
std::string FinishRefusal(const StateSpace& space, StateSpace::StateId s, int crossings,
                          std::uint32_t minutes) {
  solver::Finish finish;
  finish.crossings = crossings;
  finish.far = space.Arrangement(s);
  finish.boatFar = StateSpace::BoatFar(s);
  finish.minutes = minutes;
  return space.Rules().Broken(finish);
}

json Load(const json& request) {
  if (!request.contains("text") || !request["text"].is_string())
    throw BadRequest{"load needs the description's text"};
  auto read = solver::ReadDefinition(request["text"].get<std::string>());
  if (const auto* error = std::get_if<solver::DescriptionError>(&read))
    return {{"error", error->what}, {"line", error->line}, {"column", error->column}};
  // The page keeps the whole state space in the tab's memory and builds it on the page's one
  // thread: beyond this many arrangements that takes seconds and hundreds of MiB.
  constexpr std::uint64_t pageArrangements = std::uint64_t{1} << 20;
  const std::uint64_t arrangements = std::get<solver::Definition>(read).persons.Arrangements();
  if (arrangements > pageArrangements)
    return {{"error", "too large for the page: " + std::to_string(arrangements) +
                          " arrangements of the persons (at most " +
                          std::to_string(pageArrangements) + "); crossings answers it"},
            {"line", 0},
            {"column", 0}};
  std::unique_ptr<Puzzle> puzzle;
  try {
    puzzle = std::make_unique<Puzzle>(std::move(std::get<solver::Definition>(read)));
  } catch (const std::invalid_argument& e) {  // read, but beyond what the search follows
    return {{"error", e.what()}, {"line", 0}, {"column", 0}};
  }
  const StateSpace& space = puzzle->space;
  const solver::Definition& d = space.Described();
  json persons = json::array();
  const solver::Words words = space.Rules().Naming();
  for (std::size_t k = 0; k < d.persons.KindCount(); ++k) {
    const solver::Kind& kind = d.persons.Kinds()[k];
    persons.push_back({{"label", kind.label},
                       {"name", kind.name},
                       {"the", words.The(k)},
                       {"count", kind.count},
                       {"time", kind.time},
                       {"rows", kind.rows},
                       {"picture", kind.picture}});
  }
  json answer = {{"name", d.name},
                 {"persons", persons},
                 {"capacity", d.boat.capacity},
                 {"timed", space.Timed()},
                 {"timeLimit", d.timeLimit ? json(*d.timeLimit) : json()},
                 {"goal", CountsOf(d.persons, d.goal)},
                 {"goalPhrase", words.Phrase(d.goal)},
                 {"goalBoatFar", d.goalBoatFar},
                 {"start",
                  {{"far", CountsOf(d.persons, space.Arrangement(space.Start()))},
                   {"boatFar", StateSpace::BoatFar(space.Start())},
                   {"state", space.Start()}}},
                 {"solvable", space.Goal() != StateSpace::noState}};
  const int handle = ++lastHandle;
  puzzles[handle] = std::move(puzzle);
  answer["puzzle"] = handle;
  return answer;
}

// Ways to the goal from every state along the shortest (by crossings) or least-time paths:
// those from the states one step nearer, summed over the crossings that keep to such a path.
std::vector<BigCount> WaysToGoal(const StateSpace& space, bool byTime) {
  std::vector<BigCount> ways(space.StateSlots());
  std::vector<StateSpace::StateId> order;
  for (StateSpace::StateId s = 0; s < space.StateSlots(); ++s) {
    if (space.IsState(s) && space.ToGoal(s) != StateSpace::unreachable) order.push_back(s);
  }
  const auto distance = [&](StateSpace::StateId s) {
    return byTime ? space.TimeToGoal(s) : space.ToGoal(s);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](auto a, auto b) { return distance(a) < distance(b); });
  for (const StateSpace::StateId s : order) {
    if (s == space.Goal()) {
      ways[s] = 1;
      continue;
    }
    for (const StateSpace::Move& move : space.Moves(s)) {
      const std::uint32_t step = byTime ? space.LoadTime(move.load) : 1;
      if (step > 0 && space.ToGoal(move.to) != StateSpace::unreachable &&
          distance(move.to) + step == distance(s))
        ways[s] += ways[move.to];
    }
  }
  return ways;
}

void CountWays(Puzzle& puzzle) {
  if (!puzzle.shortestWays.empty()) return;
  puzzle.shortestWays = WaysToGoal(puzzle.space, false);
  if (puzzle.space.Timed()) puzzle.fastestWays = WaysToGoal(puzzle.space, true);
}

json LineOf(const StateSpace& space, Group load, bool over) {
  return over ? space.Text(load) + " -->" : "<-- " + space.Text(load);
}

json Cross(const json& request) {
  Puzzle& puzzle = PuzzleOf(request);
  const StateSpace& space = puzzle.space;
  const solver::Persons& persons = space.Described().persons;
  const StateSpace::StateId s = StateOf(space, request);
  const Group load = GroupOf(persons, request.value("load", json()), "load");
  const int number = request.value("number", 1);
  const Group previous =
      request.contains("previous") ? GroupOf(persons, request["previous"], "previous") : Group{0};
  std::optional<bool> over;
  if (request.contains("over")) {
    if (!request["over"].is_boolean()) throw BadRequest{"over must be true or false"};
    over = request["over"].get<bool>();
  }
  const bool boatsWay = !over || *over != StateSpace::BoatFar(s);
  for (const StateSpace::Move& move : space.Moves(s)) {
    if (!boatsWay || s == space.Goal() || space.Loads()[move.load] != load) continue;
    json answer = {{"legal", true},
                   {"state", move.to},
                   {"far", CountsOf(persons, space.Arrangement(move.to))},
                   {"farPhrase", space.Rules().Naming().Phrase(space.Arrangement(move.to))},
                   {"boatFar", StateSpace::BoatFar(move.to)},
                   {"line", LineOf(space, load, !StateSpace::BoatFar(s))},
                   {"minutes", space.LoadTime(move.load)},
                   {"goal", move.to == space.Goal()}};
    if (move.to == space.Goal()) {
      const auto minutes =
          static_cast<std::uint32_t>(request.value("minutes", 0)) + space.LoadTime(move.load);
      answer["finish"] = FinishRefusal(space, move.to, number, minutes);
    }
    return answer;
  }
  std::string sentence = Refusal(space, s, load, number, previous, over);
  if (sentence.empty()) sentence = "the rules do not allow this crossing";
  return {{"legal", false}, {"sentence", sentence}};
}

json End(const json& request) {
  Puzzle& puzzle = PuzzleOf(request);
  const StateSpace::StateId s = StateOf(puzzle.space, request);
  return {{"sentence", FinishRefusal(puzzle.space, s, request.value("crossings", 0),
                                     request.value("minutes", 0U))}};
}

json Hint(const json& request) {
  Puzzle& puzzle = PuzzleOf(request);
  const StateSpace& space = puzzle.space;
  const StateSpace::StateId s = StateOf(space, request);
  if (space.ToGoal(s) == StateSpace::unreachable) return {{"reachable", false}};
  CountWays(puzzle);
  json answer = {{"reachable", true},
                 {"crossings", space.ToGoal(s)},
                 {"ways", puzzle.shortestWays[s].ToString()}};
  const bool timed = space.Timed();
  if (timed) {
    const long elapsed = request.value("minutes", 0L);
    const auto limit = space.Described().timeLimit;
    answer["minutes"] = space.TimeToGoal(s);
    answer["fastestWays"] = puzzle.fastestWays[s].ToString();
    answer["withinLimit"] = !limit || elapsed + static_cast<long>(space.TimeToGoal(s)) <= *limit;
  }
  // The first crossing, in load order, of a shortest (timed: fastest) way on.
  json next;
  for (const StateSpace::Move& move : space.Moves(s)) {
    if (space.ToGoal(move.to) == StateSpace::unreachable) continue;
    const bool onWay =
        timed ? space.TimeToGoal(move.to) + space.LoadTime(move.load) == space.TimeToGoal(s)
              : space.ToGoal(move.to) + 1 == space.ToGoal(s);
    if (!onWay) continue;
    const Group load = space.Loads()[move.load];
    next = {{"load", CountsOf(space.Described().persons, load)},
            {"line", LineOf(space, load, !StateSpace::BoatFar(s))}};
    break;
  }
  answer["next"] = next;
  return answer;
}

// The figures of the whole puzzle, from its start (asked for once, after load).
json Answer(const json& request) {
  Puzzle& puzzle = PuzzleOf(request);
  const StateSpace& space = puzzle.space;
  if (space.Goal() == StateSpace::noState) return {{"solvable", false}};
  CountWays(puzzle);
  json answer = {{"solvable", true},
                 {"minimumCrossings", *space.MinimumCrossings()},
                 {"shortestWays", puzzle.shortestWays[space.Start()].ToString()}};
  if (space.Timed()) {
    answer["minimumTime"] = *space.MinimumTime();
    answer["fastestWays"] = puzzle.fastestWays[space.Start()].ToString();
  }
  return answer;
}

json Call(const json& request) {
  const std::string op = request.is_object() ? request.value("op", "") : "";
  if (op == "load") return Load(request);
  if (op == "cross") return Cross(request);
  if (op == "hint") return Hint(request);
  if (op == "answer") return Answer(request);
  if (op == "end") return End(request);
  if (op == "free") {
    puzzles.erase(request.value("puzzle", 0));
    return json::object();
  }
  throw BadRequest{"unknown op \"" + op + "\""};
}

std::string reply;

}  // namespace

extern "C" const char* rc_play(const char* request) {
  try {
    const json parsed = json::parse(request, nullptr, false);
    if (parsed.is_discarded()) throw BadRequest{"the request is not JSON"};
    reply = Call(parsed).dump();
  } catch (const BadRequest& bad) {
    reply = json{{"error", bad.what}}.dump();
  } catch (const std::exception& e) {
    reply = json{{"error", e.what()}}.dump();
  }
  return reply.c_str();
}
