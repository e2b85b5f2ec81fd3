// StateSpace: the state space of any puzzle definition: the legal loads, the arrangements reachable
// from the start with the boat on either side, the crossings between them, distances in
// crossings and in time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "solver/definition.h"
#include "solver/family.h"
#include "solver/group_index.h"
#include "solver/legality.h"

namespace solver {

// The states reachable from the start and every legal crossing out of them. A state is an
// arrangement (who is on the far bank) plus the boat's side; in a puzzle whose rowers follow a
// pattern of crossings, or whose loads follow the last one's weight, also the crossing's place in
// the pattern and the last load's weight (its phase: two states of one arrangement may then
// differ in it; the goal's arrangement with the boat on the goal's side is one state, the goal,
// whatever its phase, with a phase of its own that no other state has, and no crossing leaves
// it). State ids are dense,
// 0 .. StateSlots() - 1, the two sides of an arrangement side by side, some slots unused
// (IsState false). Built once in the constructor; immutable afterwards, so one StateSpace may be
// shared by any number of listers and readers.
class StateSpace {
public:
  // What a StateSpace is built for: everything, or only MinimumCrossings, as a table of many
  // puzzles asks: the search stops at the goal and keeps no crossings and no distances to the
  // goal. Such a StateSpace answers Described, FamilyPuzzle, the persons, the rules, Loads and
  // MinimumCrossings, nothing else.
  enum class Scope { everything, minimumOnly };

  // A family's puzzle. The description must be supported (Problem empty for some mode); throws
  // std::invalid_argument with Problem's text otherwise.
  explicit StateSpace(const Description& description, Scope scope = Scope::everything);
  // Any puzzle. The definition must make sense (as ReadDefinition checks); its arrangements
  // must number at most maxArrangements.
  explicit StateSpace(Definition definition);
  // Its rules refer to its definition where it is.
  StateSpace(const StateSpace&) = delete;
  StateSpace& operator=(const StateSpace&) = delete;

  static constexpr std::uint64_t maxArrangements = std::uint64_t{1} << 24;
  // The most phases (places in a rowers' pattern times the last load's weights, plus one).
  static constexpr std::uint64_t maxPhases = 1 << 16;

  // The definition it was built from.
  const Definition& Described() const { return definition; }
  // The constraints, as the search asks them and as --check explains them.
  const Legality& Rules() const { return legality; }
  // The family's description when the puzzle is one of a family.
  const std::optional<Description>& FamilyPuzzle() const { return family; }

  // --- Persons and their text
  Group Everyone() const { return definition.persons.Everyone(); }
  // The persons' labels in the order of their kinds: couples "AaBb", missionaries "MMC".
  std::string Text(Group group) const { return definition.persons.Text(group); }
  int Size(Group group) const { return definition.persons.Size(group); }

  // --- Rules
  // A group obeys every rule that applies on a bank.
  bool GroupIsSafe(Group group) const;
  // The banks that must obey the rules do, with far on the far bank and the boat on its side.
  bool ArrangementIsSafe(Group far, bool boatFar = false) const;
  // A load may cross: size, weight, a rower, no forbidden load, the boat's rules (Legality).
  bool LoadIsLegal(Group load) const;

  // --- Legal loads, in listing order: the largest first; within a size lexicographic over the
  // persons in the order of their kinds (A a B b ...; for missionaries more missionaries
  // first). Index 0 is the first load tried. For 3 couples and a boat of 2 this is the order of
  // the program's own engine.
  std::span<const Group> Loads() const { return loads; }
  // The minutes a load takes (its slowest member's); 1 in an untimed puzzle.
  std::uint32_t LoadTime(std::uint32_t load) const { return loadTimes[load]; }

  // --- States: id = 2 * rank(arrangement) + side, side 0 = boat on the near bank, 1 = far.
  using StateId = std::uint32_t;
  static constexpr StateId noState = 0xFFFFFFFF;
  std::uint32_t StateSlots() const { return static_cast<std::uint32_t>(2 * arrangements.size()); }
  bool IsState(StateId s) const { return s < StateSlots() && fromStart[s] != unreachable; }
  // noState unless the state is reachable from the start (in a phased puzzle: the state of the
  // first phase, that of the start, or the goal).
  StateId StateOf(Group far, bool boatFar) const;
  // The puzzle's states carry a phase (see above).
  bool Phased() const { return phased; }
  Group Arrangement(StateId s) const { return arrangements[Rank(s)]; }
  static bool BoatFar(StateId s) { return (s & 1) != 0; }
  // The arrangement's rank: both states of an arrangement share it (the lister's "seen" index).
  static std::uint32_t Rank(StateId s) { return s >> 1; }
  std::uint32_t RankSlots() const { return static_cast<std::uint32_t>(arrangements.size()); }
  StateId Start() const { return startState; }  // the described start (everyone near by default)
  // Who the goal wants on the far bank, with the boat on its side; noState when unreachable.
  StateId Goal() const { return goalState; }
  // What a crossing into the goal (load from state from) must not find on the path under
  // NoRepeat::Arrangement: the rank of the goal's arrangement at the phase the crossing arrives
  // in, GroupIndex::none when no state has that rank; Rank(Goal()) in a puzzle without phases.
  // (The goal's own rank is never on a path before it.)
  std::uint32_t GoalArrivalRank(StateId from, std::uint32_t load) const;

  // The crossings out of a state, in load order: the load (index into Loads()) and the state
  // it leads to. Only legal crossings: the load stands on the boat's bank and may cross, and
  // the arrangement it leads to is safe.
  struct Move {
    std::uint32_t load;
    StateId to;
  };
  std::span<const Move> Moves(StateId s) const {
    return {moves.data() + moveStart[s], moves.data() + moveEnd[s]};
  }

  // Breadth-first distances in crossings, or unreachable when there is no way.
  static constexpr std::uint32_t unreachable = 0xFFFFFFFF;
  std::uint32_t FromStart(StateId s) const { return fromStart[s]; }
  std::uint32_t ToGoal(StateId s) const { return s < toGoal.size() ? toGoal[s] : unreachable; }
  // The minimum number of crossings, or nothing when the puzzle has no solution.
  std::optional<int> MinimumCrossings() const;

  // --- Time (timed puzzles): least minutes from the start and to the goal, or unreachable.
  bool Timed() const { return timed; }
  // Untimed, every crossing takes one unit: the distances in crossings.
  std::uint32_t TimeFromStart(StateId s) const { return timed ? timeFromStart[s] : fromStart[s]; }
  std::uint32_t TimeToGoal(StateId s) const { return timed ? timeToGoal[s] : ToGoal(s); }
  std::optional<int> MinimumTime() const;

private:
  void Build(Scope scope);
  // The loads that can leave each bank seen so far, as indices in load order. A crossing's rules
  // look only at the bank it leaves (what stays there, and everyone else across), so the two
  // states whose boat is on the same bank (the boat on either side of its complement) have the
  // same crossings, and the second one reuses them. With room for finding them: the loads tried
  // (one a load), the banks they leave and reach and which of those the rules allow (two a load).
  struct MoveCache {
    GroupIndex at;                     // bank -> position in lists of its count
    std::vector<std::uint32_t> lists;  // count, then that many load indices
    std::vector<Group> shortcutLoads;  // room for the shortcut rule's answer
    std::vector<std::uint32_t> tried;
    std::vector<Group> banks;
    std::vector<std::uint8_t> allowed;
  };
  // Appends the count and the loads that can leave bank to cache.lists.
  void AddLoadsLeaving(Group bank, MoveCache& cache) const;
  // The legal crossings out of s into found (to not yet set), with the arrangement each leads to
  // in arrivals; both have room for one a load. Returns how many.
  std::size_t FindMoves(StateId s, Move* found, Group* arrivals, MoveCache& cache) const;
  // FindMoves in a phased puzzle, from the loads that can leave the state's bank; arrivals are
  // keys (the arrangement with the phase above it).
  // The goal's key in rankOf: its arrangement with the phase after the last.
  Group GoalKey() const {
    return definition.goal | static_cast<Group>(period * weightSlots) << phaseShift;
  }
  std::size_t FindPhasedMoves(StateId s, const std::uint32_t* list, std::uint32_t count,
                              Move* found, Group* arrivals) const;

  Definition definition;
  Legality legality;  // after definition, which it is built from
  std::optional<Description> family;
  std::vector<Group> loads;
  std::vector<std::uint32_t> loadTimes;
  std::vector<Group> arrangements;  // by rank
  GroupIndex rankOf;
  StateId startState = noState, goalState = noState;
  // Each state's moves, moves[moveStart[s]] up to moves[moveEnd[s]], in the order the states
  // were searched (left where the search put them, not copied into state order).
  std::vector<std::uint32_t> moveStart, moveEnd;
  std::vector<Move> moves;
  // fromStart is unreachable exactly for the unused slots.
  std::vector<std::uint32_t> fromStart, toGoal;
  std::vector<std::uint32_t> timeFromStart, timeToGoal;  // timed puzzles only
  bool timed = false;
  // Phases: a state's key in rankOf is its arrangement with its phase above it, phase =
  // place in the rowers' pattern * weightSlots + the slot of what the rules keep of the load
  // before (0 before the first crossing, else 1 + an index into slotLoad).
  bool phased = false;
  int period = 1, weightSlots = 1, phaseShift = 0;
  Group arrangementMask = ~Group{0};
  std::vector<std::uint32_t> phaseOf;      // by rank, phased only
  std::vector<Group> slotLoad;             // by slot: a load of that slot (0: none before)
  std::vector<std::uint32_t> loadSlot;     // by load: its slot
  GroupIndex loadIndex;                    // with the shortcut only
  std::span<const Rule* const> bankRules;  // the rules that apply on a bank (the legality's)
  const Rule* shortcut = nullptr;          // a rule that names the loads leaving its bank allowed
};

}  // namespace solver
