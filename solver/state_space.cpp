// The state space of a definition: the legal loads in listing order, breadth first from the
// start over the legal crossings (ranking each arrangement as it is found), then the distances
// back from the goal, in crossings and in time.
#include "solver/state_space.h"

#include <algorithm>
#include <queue>
#include <stdexcept>
#include <utility>

namespace solver {

namespace {

// Calls visit(load) for every group of exactly size persons, lexicographic over the persons in
// the order of their kinds (more of an earlier kind first).
template <class Visit>
void GroupsOfSize(const Persons& persons, std::size_t kind, int size, Group chosen, Visit& visit) {
  if (size == 0) {
    visit(chosen);
    return;
  }
  if (kind == persons.KindCount()) return;
  for (int take = std::min(size, persons.Kinds()[kind].count); take >= 0; --take) {
    GroupsOfSize(persons, kind + 1, size - take,
                 chosen + static_cast<Group>(take) * persons.Unit(kind), visit);
  }
}

}  // namespace

StateSpace::StateSpace(const Description& description, Scope scope)
    : definition(solver::Define(description)), legality(definition), family(description) {
  Build(scope);
}

StateSpace::StateSpace(Definition d) : definition(std::move(d)), legality(definition) {
  const std::uint64_t count = definition.persons.Arrangements();
  if (count == 0 || count > maxArrangements)
    throw std::invalid_argument("too many persons: at most " + std::to_string(maxArrangements) +
                                " arrangements of them are supported");
  Build(Scope::everything);
}

bool StateSpace::GroupIsSafe(Group group) const { return legality.GroupIsSafe(group); }

bool StateSpace::ArrangementIsSafe(Group far, bool boatFar) const {
  const bool all = definition.boatBankCounts;
  return ((!all && !boatFar) || GroupIsSafe(Everyone() - far)) &&
         ((!all && boatFar) || GroupIsSafe(far));
}

bool StateSpace::LoadIsLegal(Group load) const { return legality.LoadIsLegal(load); }

StateSpace::StateId StateSpace::StateOf(Group far, bool boatFar) const {
  const bool goal = phased && far == definition.goal && boatFar == definition.goalBoatFar;
  const std::uint32_t rank = rankOf.Find(goal ? GoalKey() : far);
  if (rank == GroupIndex::none) return noState;
  const StateId s = 2 * rank + (boatFar ? 1 : 0);
  return fromStart[s] != unreachable ? s : noState;
}

std::uint32_t StateSpace::GoalArrivalRank(StateId from, std::uint32_t load) const {
  if (!phased) return Rank(goalState);
  const std::uint32_t place = phaseOf[Rank(from)] / static_cast<std::uint32_t>(weightSlots);
  const std::uint32_t next =
      (place + 1) % static_cast<std::uint32_t>(period) * static_cast<std::uint32_t>(weightSlots) +
      loadSlot[load];
  return rankOf.Find(definition.goal | static_cast<Group>(next) << phaseShift);
}

std::optional<int> StateSpace::MinimumCrossings() const {
  if (goalState == noState) return std::nullopt;
  return static_cast<int>(fromStart[goalState]);
}

std::optional<int> StateSpace::MinimumTime() const {
  if (goalState == noState) return std::nullopt;
  return static_cast<int>(TimeFromStart(goalState));
}

// A load can leave the bank when it stands there and may cross, and the bank left behind and
// (when the boat's bank counts) the other bank with the load on it obey the rules: first the
// loads that stand on the bank, then every bank they leave or reach checked by each rule in one
// call.
void StateSpace::AddLoadsLeaving(Group bank, MoveCache& cache) const {
  const Group everyone = Everyone();
  const Persons& persons = definition.persons;
  std::vector<std::uint32_t>& lists = cache.lists;
  std::size_t count = 0;
  if (shortcut != nullptr) {
    // A rule names the few loads that can leave the bank; the rest never lead to a state.
    std::vector<Group>& shortcutLoads = cache.shortcutLoads;
    shortcutLoads.clear();
    shortcut->LoadsLeavingAllowed(persons, bank, definition.boat.capacity, shortcutLoads);
    if (shortcutLoads.size() > cache.tried.size()) cache.tried.resize(shortcutLoads.size());
    std::uint32_t* own = cache.tried.data();
    for (Group load : shortcutLoads) {
      const std::uint32_t index = loadIndex.Find(load);
      if (index != GroupIndex::none) own[count++] = index;
    }
    std::sort(own, own + count);
    count = static_cast<std::size_t>(std::unique(own, own + count) - own);
  } else {
    std::uint32_t* own = cache.tried.data();
    for (std::uint32_t load = 0; load < loads.size(); ++load) {
      if (persons.Contains(bank, loads[load])) own[count++] = load;
    }
  }
  const std::uint32_t* tried = cache.tried.data();
  // The bank left needs no check when the shortcut is the only rule there: it names only loads
  // that leave that bank allowed.
  const bool checkLeft = !(shortcut != nullptr && bankRules.size() == 1);
  const bool checkArrived = definition.boatBankCounts;
  const std::size_t per = (checkLeft ? 1 : 0) + (checkArrived ? 1 : 0);
  Group* banks = cache.banks.data();
  std::uint8_t* allowed = cache.allowed.data();
  for (std::size_t i = 0, b = 0; i < count; ++i) {
    const Group left = bank - loads[tried[i]];
    if (checkLeft) banks[b++] = left;
    if (checkArrived) banks[b++] = everyone - left;
  }
  std::fill(allowed, allowed + per * count, std::uint8_t{1});
  for (const Rule* rule : bankRules) rule->AllowsEach(persons, {banks, per * count}, allowed);
  const std::size_t at = lists.size();
  lists.push_back(0);
  for (std::size_t i = 0; i < count; ++i) {
    if (allowed[per * i] != 0 && allowed[per * i + per - 1] != 0) lists.push_back(tried[i]);
  }
  lists[at] = static_cast<std::uint32_t>(lists.size() - at - 1);
}

// The crossings out of s in load order, as (load, arrangement after it).
std::size_t StateSpace::FindMoves(StateId s, Move* found, Group* arrivals, MoveCache& cache) const {
  const Group far = Arrangement(s);
  const bool back = BoatFar(s);
  const Group bank = back ? far : Everyone() - far;
  const auto [at, added] = cache.at.Insert(bank, static_cast<std::uint32_t>(cache.lists.size()));
  if (added) AddLoadsLeaving(bank, cache);
  const std::uint32_t* list = cache.lists.data() + at;
  const std::uint32_t count = list[0];
  if (phased) [[unlikely]]
    return FindPhasedMoves(s, list + 1, count, found, arrivals);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t load = list[1 + i];
    found[i] = {load, 0};
    arrivals[i] = back ? far - loads[load] : far + loads[load];
  }
  return count;
}

// The crossings of a phased state: those of its bank that the rules of the crossing's number
// and of the load before allow (asked through the legality engine, with a load of the slot the
// state keeps for the one before), each to the arrangement it leads to with the phase after
// it, as a key; none out of the goal.
std::size_t StateSpace::FindPhasedMoves(StateId s, const std::uint32_t* list, std::uint32_t count,
                                        Move* found, Group* arrivals) const {
  const Group far = Arrangement(s);
  const bool back = BoatFar(s);
  if (far == definition.goal && back == definition.goalBoatFar) return 0;
  const std::uint32_t phase = phaseOf[Rank(s)];
  const auto place = phase / static_cast<std::uint32_t>(weightSlots);
  Step step;
  step.number = static_cast<int>(place) + 1;
  step.over = !back;
  step.boatFar = back;
  step.farBefore = far;
  step.previousLoad = slotLoad[phase % static_cast<std::uint32_t>(weightSlots)];
  const auto nextPlace = (place + 1) % static_cast<std::uint32_t>(period);
  std::size_t n = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t load = list[i];
    step.load = loads[load];
    if (!legality.StepIsLegal(step)) continue;
    const Group to = back ? far - loads[load] : far + loads[load];
    std::uint32_t next = nextPlace * static_cast<std::uint32_t>(weightSlots) + loadSlot[load];
    found[n] = {load, 0};
    arrivals[n++] = to == definition.goal && !back == definition.goalBoatFar
                        ? GoalKey()
                        : to | static_cast<Group>(next) << phaseShift;
  }
  return n;
}

void StateSpace::Build(Scope scope) {
  const Persons& persons = definition.persons;
  bankRules = legality.BankRules();
  // Loads, largest first.
  const int biggest = std::min(definition.boat.capacity, persons.Size(Everyone()));
  for (int size = biggest; size >= 1; --size) {
    auto keep = [this](Group load) {
      if (LoadIsLegal(load)) loads.push_back(load);
    };
    GroupsOfSize(persons, 0, size, 0, keep);
  }
  timed = definition.Timed();
  for (std::uint32_t i = 0; i < loads.size() && timed; ++i) {
    std::uint32_t slowest = 0;
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      if (persons.Count(loads[i], k) > 0)
        slowest = std::max(slowest, static_cast<std::uint32_t>(persons.Kinds()[k].time));
    }
    loadTimes.push_back(slowest);
  }
  if (!timed) loadTimes.assign(loads.size(), 1);
  if (definition.boatBankCounts) {
    for (const auto& rule : definition.rules) {
      std::vector<Group> none;
      if (rule->onBanks && rule->LoadsLeavingAllowed(persons, 0, 0, none)) {
        shortcut = rule.get();
        break;
      }
    }
  }
  // Phases, where a rule of the boat looks at the crossing's number or the load before: the
  // place in the pattern, and the slot of what those rules keep of the load before (loads that
  // they cannot tell apart share a slot).
  phased = !legality.LoadsOnly();
  if (phased) {
    period = legality.Period();
    loadSlot.assign(loads.size(), 0);
    slotLoad.push_back(0);  // before the first crossing: no load before
    if (legality.FollowsPrevious()) {
      std::vector<std::vector<long long>> keys;  // by slot - 1
      for (std::uint32_t i = 0; i < loads.size(); ++i) {
        const std::vector<long long> key = legality.PreviousKeys(loads[i]);
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
          at = keys.insert(at, key);
          slotLoad.push_back(loads[i]);
        }
        loadSlot[i] = static_cast<std::uint32_t>(at - keys.begin()) + 1;
      }
    }
    weightSlots = static_cast<int>(slotLoad.size());
    phaseShift = static_cast<int>(std::bit_width(Everyone()));
    const auto phases =
        static_cast<std::uint64_t>(period) * static_cast<std::uint64_t>(weightSlots);
    if (phaseShift + std::bit_width(phases) > 64 || phases > maxPhases)
      throw std::invalid_argument("too many phases (crossing patterns and loads before)");
    arrangementMask = (Group{1} << phaseShift) - 1;
  }
  if (shortcut != nullptr) {
    loadIndex.Span(Everyone());
    loadIndex.Reserve(loads.size());
    for (std::uint32_t i = 0; i < loads.size(); ++i) loadIndex.Insert(loads[i], i);
  }

  // Breadth first from the start; each arrangement gets the next rank when first seen.
  rankOf.Span(phased ? GoalKey() | Everyone() : Everyone());
  // key: the arrangement, with its phase above it in a phased puzzle.
  auto rank = [this](Group key) {
    const std::uint32_t known = rankOf.Find(key);
    if (known != GroupIndex::none) return known;
    const auto r = static_cast<std::uint32_t>(arrangements.size());
    rankOf.Insert(key, r);
    arrangements.push_back(key & arrangementMask);
    if (phased) [[unlikely]]
      phaseOf.push_back(static_cast<std::uint32_t>(key >> phaseShift));
    fromStart.push_back(unreachable);
    fromStart.push_back(unreachable);
    return r;
  };
  startState = 2 * rank(definition.start) + (definition.boat.startsFar ? 1 : 0);
  fromStart[startState] = 0;
  // The moves in the order the states are searched.
  std::vector<StateId> queue{startState};
  // Room for the most crossings a state can have: one a load.
  std::vector<Move> found(loads.size());
  std::vector<Group> arrivals(loads.size());
  MoveCache cache;
  cache.at.Span(Everyone());
  cache.tried.resize(loads.size());
  cache.banks.resize(2 * loads.size());
  cache.allowed.resize(2 * loads.size());
  std::vector<std::uint32_t> movesOf;  // by queue position
  const bool minimumOnly = scope == Scope::minimumOnly;
  bool goalFound = false;  // the search for the minimum alone stops there
  for (std::size_t head = 0; head < queue.size() && !goalFound; ++head) {
    const StateId s = queue[head];
    const std::size_t count = FindMoves(s, found.data(), arrivals.data(), cache);
    const StateId side = BoatFar(s) ? 0 : 1;
    for (std::size_t i = 0; i < count; ++i) {
      Move& move = found[i];
      move.to = 2 * rank(arrivals[i]) + side;
      if (fromStart[move.to] == unreachable) {
        fromStart[move.to] = fromStart[s] + 1;
        queue.push_back(move.to);
        goalFound = minimumOnly && side == (definition.goalBoatFar ? 1 : 0) &&
                    (arrivals[i] & arrangementMask) == definition.goal;
        if (goalFound) break;
      }
    }
    if (minimumOnly) continue;
    movesOf.push_back(static_cast<std::uint32_t>(count));
    moves.insert(moves.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
  }
  if (minimumOnly) {
    goalState = StateOf(definition.goal, definition.goalBoatFar);
    return;
  }
  moveStart.assign(StateSlots(), 0);
  moveEnd.assign(StateSlots(), 0);
  for (std::uint32_t i = 0, from = 0; i < queue.size(); from += movesOf[i], ++i) {
    moveStart[queue[i]] = from;
    moveEnd[queue[i]] = from + movesOf[i];
  }
  goalState = StateOf(definition.goal, definition.goalBoatFar);

  // Backwards from the goal. The rules on a crossing look only at its load and at the state it
  // reaches, and every state but the start was reached by a crossing, so the same load coming
  // back undoes any crossing whose state of departure is not the start, and any at all when the
  // start passes those rules too. Then the crossings into a state are the reverses of those out
  // of it; otherwise (and always in a phased puzzle, whose phase runs one way) they are gathered
  // into lists of their own.
  const bool undoable = !phased && ArrangementIsSafe(definition.start, definition.boat.startsFar);
  std::vector<std::uint32_t> inStart;
  std::vector<std::pair<StateId, std::uint32_t>> in;  // (from, load)
  if (!undoable) {
    inStart.assign(StateSlots() + 1, 0);
    for (const Move& move : moves) ++inStart[move.to + 1];
    for (StateId s = 0; s < StateSlots(); ++s) inStart[s + 1] += inStart[s];
    in.resize(moves.size());
    std::vector<std::uint32_t> fill(inStart.begin(), inStart.end() - 1);
    for (StateId s = 0; s < StateSlots(); ++s) {
      for (const Move& move : Moves(s)) in[fill[move.to]++] = {s, move.load};
    }
  }
  // Calls visit(from, load) for each crossing into s.
  auto forEachInto = [&](StateId s, auto&& visit) {
    if (undoable) {
      for (const Move& move : Moves(s)) visit(move.to, move.load);
      return;
    }
    for (std::uint32_t i = inStart[s]; i < inStart[s + 1]; ++i) visit(in[i].first, in[i].second);
  };
  toGoal.assign(StateSlots(), unreachable);
  if (goalState != noState) {
    std::vector<StateId> back{goalState};
    toGoal[goalState] = 0;
    for (std::size_t head = 0; head < back.size(); ++head) {
      const StateId s = back[head];
      forEachInto(s, [&](StateId from, std::uint32_t) {
        if (toGoal[from] == unreachable) {
          toGoal[from] = toGoal[s] + 1;
          back.push_back(from);
        }
      });
    }
  }

  // Least times: the same as the crossings when every crossing takes one unit.
  if (!timed) return;
  using Entry = std::pair<std::uint32_t, StateId>;
  auto dijkstra = [&](StateId from, bool forward) {
    std::vector<std::uint32_t> time(StateSlots(), unreachable);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    time[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
      // Plain names, not a structured binding: clang before 16 cannot capture one in the lambda.
      const std::uint32_t t = open.top().first;
      const StateId s = open.top().second;
      open.pop();
      if (t != time[s]) continue;
      auto relax = [&](StateId to, std::uint32_t load) {
        const std::uint32_t next = t + loadTimes[load];
        if (next < time[to]) {
          time[to] = next;
          open.push({next, to});
        }
      };
      if (forward) {
        for (const Move& move : Moves(s)) relax(move.to, move.load);
      } else {
        forEachInto(s, relax);
      }
    }
    return time;
  };
  timeFromStart = dijkstra(startState, true);
  timeToGoal = goalState != noState ? dijkstra(goalState, false)
                                    : std::vector<std::uint32_t>(StateSlots(), unreachable);
}

}  // namespace solver
