#!/usr/bin/env python3
"""A reference search over a puzzle description, written from the format's rules and sharing no
code with crossings: breadth first and Dijkstra with path counts, a depth-first count of the
solutions that never repeat, and a replay that checks a solution against every rule. Used by
check_examples.py and differential_test.py.
A state is who is on the far bank, the boat's side, and, only where the description needs them,
the crossing's place in the rowers' pattern and the weight of the last load."""
import heapq
import itertools
import json
from math import gcd


class Reference:
    def __init__(self, description):
        """description: a file's path, or the description itself (a dict)."""
        d = json.load(open(description)) if isinstance(description, str) else description
        self.d = d
        self.persons = d["persons"]
        self.labels = [p["label"] for p in self.persons]
        self.count = [p.get("count", 1) for p in self.persons]
        self.boat = d["boat"]
        self.rules = d.get("rules", [])
        self.bank_counts = d.get("boat_bank_counts", True)
        self.limit = d.get("time_limit")
        self.start_far = tuple(c if p.get("start", "near") == "far" else 0
                               for c, p in zip(self.count, self.persons))
        self.boat_start_far = self.boat.get("start", "near") == "far"
        goal = d.get("goal")
        if goal is None:
            self.goal, self.goal_boat_far = tuple(self.count), not self.boat_start_far
        elif isinstance(goal, dict):
            if "far" in goal:
                self.goal = tuple(c if self._named(i, goal["far"]) else 0
                                  for i, c in enumerate(self.count))
            else:
                self.goal = tuple(0 if self._named(i, goal["near"]) else c
                                  for i, c in enumerate(self.count))
            self.goal_boat_far = goal.get("boat", "near" if self.boat_start_far else "far") == "far"
        else:
            self.goal = tuple(c if self._named(i, goal) else 0 for i, c in enumerate(self.count))
            self.goal_boat_far = not self.boat_start_far
        self.timed = any("time" in p for p in self.persons)
        # Rowers by the crossing's number: the period of the rowers' patterns together (none
        # where nobody needs to row: the patterns say nothing then).
        self.period = 1
        for p in self.persons:
            if "rows_on" in p and p.get("rows", True) and self.boat.get("needs_rower", True):
                every = p["rows_on"]["every"]
                self.period = self.period * every // gcd(self.period, every)
        self.weight_change = self.boat.get("max_weight_change")
        self.capacity = self.boat.get("capacity")
        if self.capacity is None:
            if "allowed" in self.boat:
                self.capacity = max(self._allowed_size(a) for a in self.boat["allowed"])
            else:  # the most persons the weight limit lets aboard, the lightest first
                weights = sorted(p.get("weight", 0) for p in self.persons
                                 for _ in range(p.get("count", 1)))
                self.capacity = max(n for n in range(len(weights) + 1)
                                    if sum(weights[:n]) <= self.boat["max_weight"])

    def _named(self, i, names):
        names = [names] if isinstance(names, str) else names
        p = self.persons[i]
        return p["label"] in names or p.get("role") in names

    def _kinds(self, names):
        return [i for i in range(len(self.persons)) if self._named(i, names)]

    def allows(self, rule, group):
        """One rule on one group (a tuple of counts by kind)."""
        if "apart" in rule:
            together = self._kinds(rule["apart"])
            protectors = self._kinds(rule.get("unless", []))
            if all(group[k] > 0 for k in together) and not any(group[k] > 0 for k in protectors):
                return False
            return True
        if "not_outnumbered" in rule:
            weak = sum(group[k] for k in self._kinds(rule["not_outnumbered"]))
            strong = sum(group[k] for k in self._kinds(rule["by"]))
            return weak == 0 or weak >= strong
        if "jealous" in rule:
            jealous = self._kinds(rule["jealous"])
            partners = [self.labels.index(self.persons[k]["partner"]) for k in jealous]
            for k, partner in zip(jealous, partners):
                if group[k] and not group[partner] and any(group[p] for p in partners):
                    return False
            return True
        if "not_left_together" in rule:
            members = self._kinds(rule["not_left_together"])
            there = sum(group[k] for k in members)
            everyone = sum(self.count[k] for k in members)
            protected = any(group[k] for k in self._kinds(rule.get("unless", [])))
            return there < 2 or there == everyone or protected
        if "owned" in rule:
            threats = self._kinds(rule["not_with"])
            for k in self._kinds(rule["owned"]):
                owner = self.labels.index(self.persons[k]["owner"])
                if group[k] and not group[owner] and any(group[t] for t in threats if t != k):
                    return False
            return True
        if "at_most" in rule:
            return sum(group[k] for k in self._kinds(rule["of"])) <= rule["at_most"]
        if "exactly" in rule:
            return sum(group) == 0 or sum(group[k] for k in self._kinds(rule["of"])) == rule["exactly"]
        raise ValueError(rule)

    @staticmethod
    def _allowed_size(entry):
        return entry["size"] if isinstance(entry, dict) else len(entry)

    def _matches(self, entry, load):
        """An allowed load: a list of persons by label or role (one name a person), or
        {"size": N} any N persons, with "alike": true all of one kind."""
        if isinstance(entry, dict):
            return sum(load) == entry["size"] and (
                not entry.get("alike") or sum(1 for n in load if n) == 1)
        if len(entry) != sum(load):
            return False
        aboard = [k for k, n in enumerate(load) for _ in range(n)]
        return any(all(self._named(k, name) for k, name in zip(order, entry))
                   for order in itertools.permutations(aboard))

    def bank_ok(self, group):
        return all(self.allows(r, group) for r in self.rules if r.get("where", "everywhere") != "boat")

    def rows(self, k, crossing):
        """Person k can row on crossing number crossing (from 1)."""
        p = self.persons[k]
        if not p.get("rows", True):
            return False
        if "rows_on" not in p:
            return True
        return (crossing - 1) % p["rows_on"]["every"] + 1 in p["rows_on"]["crossings"]

    def weight(self, load):
        return sum(n * self.persons[k].get("weight", 0) for k, n in enumerate(load))

    def load_ok(self, load, crossing=1, last_weight=None):
        size = sum(load)
        if size < 1 or size > self.capacity:
            return False
        if "allowed" in self.boat and not any(self._matches(a, load) for a in self.boat["allowed"]):
            return False
        if (self.weight_change is not None and last_weight is not None
                and abs(self.weight(load) - last_weight) > self.weight_change):
            return False
        if "max_weight" in self.boat and sum(
                n * self.persons[k].get("weight", 0) for k, n in enumerate(load)) > self.boat["max_weight"]:
            return False
        if self.boat.get("needs_rower", True) and not any(
                n and self.rows(k, crossing) for k, n in enumerate(load)):
            return False
        for forbidden in self.boat.get("forbidden", []):
            if tuple(sum(1 for x in forbidden if x == lab) for lab in self.labels) == load:
                return False
        if size > 1 and any(load[k] for k in self._kinds(self.boat.get("alone", []))):
            return False
        for need in self.boat.get("needs", []):
            if any(load[k] for k in self._kinds(need["who"])) and not any(
                    load[k] for k in self._kinds(need["with"])):
                return False
        return all(self.allows(r, load) for r in self.rules if r.get("where", "everywhere") != "banks")

    def state_ok(self, far, boat_far):
        near = tuple(c - f for c, f in zip(self.count, far))
        check_near = self.bank_counts or boat_far
        check_far = self.bank_counts or not boat_far
        return (not check_near or self.bank_ok(near)) and (not check_far or self.bank_ok(far))

    def load_time(self, load):
        if not hasattr(self, "_times"):
            self._times = {}
        if load not in self._times:
            self._times[load] = self._load_time(load)
        return self._times[load]

    def _load_time(self, load):
        return max(self.persons[k]["time"] for k, n in enumerate(load) if n) if self.timed else 1

    def step(self, state, load):
        """The state after load crosses from state, or None when it may not."""
        far, boat_far, crossing, last = state
        bank = far if boat_far else tuple(c - f for c, f in zip(self.count, far))
        if any(n > b for n, b in zip(load, bank)):
            return None
        if not self.load_ok(load, crossing % self.period + 1, last):
            return None
        nxt = tuple(f - n if boat_far else f + n for f, n in zip(far, load))
        if not self.state_ok(nxt, not boat_far):
            return None
        return (nxt, not boat_far, (crossing + 1) % self.period,
                self.weight(load) if self.weight_change is not None else None)

    def moves(self, state):
        """The crossings out of a state: none out of the goal (the journey ends there)."""
        if self.at_goal(state):
            return
        far, boat_far = state[0], state[1]
        bank = far if boat_far else tuple(c - f for c, f in zip(self.count, far))
        for load in itertools.product(*(range(b + 1) for b in bank)):
            nxt = self.step(state, load)
            if nxt is not None:
                yield load, nxt

    def start(self):
        return (self.start_far, self.boat_start_far, 0, None)

    def at_goal(self, state):
        """The goal's arrangement with the boat on the goal's side, whatever the phase."""
        return state[0] == self.goal and state[1] == self.goal_boat_far

    @staticmethod
    def arrangement(state):
        """What may not come back under the arrangement rule: who is on the far bank, at its
        place in the rowers' pattern and after a load of its weight (where those matter), the
        boat on either side."""
        return (state[0],) + tuple(state[2:])

    def least(self, weight):
        """Least total weight (crossings or minutes) from the start to the goal, and the number
        of crossing sequences that take it; (None, 0) when there is none."""
        best = {self.start(): 0}
        ways = {self.start(): 1}
        heap = [(0, 0, self.start())]
        done = set()
        tie = 0
        while heap:
            t, _, s = heapq.heappop(heap)
            if s in done:
                continue
            done.add(s)
            for load, nxt in self.moves(s):
                nt = t + weight(load)
                if nt < best.get(nxt, float("inf")):
                    best[nxt], ways[nxt] = nt, ways[s]
                    tie += 1
                    heapq.heappush(heap, (nt, tie, nxt))
                elif nt == best[nxt]:
                    ways[nxt] += ways[s]
        ends = [s for s in best if self.at_goal(s)]
        if not ends:
            return (None, 0)
        least = min(best[s] for s in ends)
        return (least, sum(ways[s] for s in ends if best[s] == least))

    def graph(self):
        """Every state reachable from the start, with its moves: {state: [(load, next), ...]}."""
        if not hasattr(self, "_graph"):
            self._graph = {}
            todo = [self.start()]
            while todo:
                s = todo.pop()
                if s in self._graph:
                    continue
                self._graph[s] = list(self.moves(s))
                todo.extend(n for _, n in self._graph[s] if n not in self._graph)
        return self._graph

    def to_goal(self, weight):
        """The least weight from each state to the goal (states that cannot reach it left out)."""
        back = {}
        for s, moves in self.graph().items():
            for load, n in moves:
                back.setdefault(n, []).append((load, s))
        best = {s: 0 for s in self.graph() if self.at_goal(s)}
        heap = [(0, i, s) for i, s in enumerate(best)]  # (states themselves are not ordered)
        tie = len(heap)
        while heap:
            t, _, s = heapq.heappop(heap)
            if t > best[s]:
                continue
            for load, p in back.get(s, []):
                if t + weight(load) < best.get(p, float("inf")):
                    best[p] = t + weight(load)
                    tie += 1
                    heapq.heappush(heap, (best[p], tie, p))
        return best

    def solutions(self, max_crossings, by_state=False, time_limit=None, budget=None, first_only=False):
        """The crossing sequences from the start that end at the first reaching of the goal, of at
        most max_crossings crossings and (with a limit) time_limit minutes, that never visit an
        arrangement (by_state: a state) twice: {(length, first load): number} (first_only: the
        first one found alone). Raises OverflowError after budget steps of the search."""
        to_goal = self.to_goal(lambda load: 1)
        minutes_to_goal = self.to_goal(self.load_time) if time_limit is not None else None
        key = (lambda s: s) if by_state else self.arrangement
        found = {}
        seen = {key(self.start())}
        steps = [0]

        def walk(s, depth, minutes, first):
            for load, n in self.graph()[s]:
                steps[0] += 1
                if budget is not None and steps[0] > budget:
                    raise OverflowError("search budget")
                t = minutes + self.load_time(load)
                if (key(n) in seen or n not in to_goal or depth + 1 + to_goal[n] > max_crossings
                        or (time_limit is not None and t + minutes_to_goal[n] > time_limit)):
                    continue
                f = load if first is None else first
                if self.at_goal(n):
                    found[(depth + 1, f)] = found.get((depth + 1, f), 0) + 1
                    if first_only:
                        raise StopIteration
                    continue
                seen.add(key(n))
                walk(n, depth + 1, t, f)
                seen.discard(key(n))

        if self.start() in to_goal:
            try:
                walk(self.start(), 0, 0, None)
            except StopIteration:
                pass
        return found

    def text(self, load):
        """A load as crossings writes it: the labels in order, each repeated by its count."""
        names = [lab for lab, n in zip(self.labels, load) for _ in range(n)]
        return ("" if all(len(lab) == 1 for lab in self.labels) else " ").join(names)

    def verdict(self, loads, by_state=False, time_limit=True):
        """Whether a sequence of loads (crossing over first) is a solution: None when it is, else
        the first fault. Every load must cross from the boat's bank and obey the boat (at its
        number in the rowers' pattern, after the load before) and the rules, the goal may be
        reached only at the end, no arrangement (by_state: state) may come back, and under a
        time limit (unless time_limit is False) the whole takes at most the limit."""
        state = self.start()
        key = (lambda s: s) if by_state else self.arrangement
        seen = {key(state)}
        minutes = 0
        for i, load in enumerate(loads):
            if self.at_goal(state):
                return f"crossing {i + 1}: after the goal"
            nxt = self.step(state, load)
            if nxt is None:
                return f"crossing {i + 1}: may not cross"
            state = nxt
            if key(state) in seen:
                return f"crossing {i + 1}: repeats"
            seen.add(key(state))
            minutes += self.load_time(load)
        if not self.at_goal(state):
            return "the goal is not reached"
        if time_limit and self.limit is not None and minutes > self.limit:
            return "over the time limit"
        return None

    def replay(self, solution, repeats_allowed=False):
        """The faults of a listed solution (crossings' JSON): loads, banks, rules, time."""
        faults = []
        state = self.start()
        seen = {self.arrangement(state)}
        minutes = 0
        for i, c in enumerate(solution["crossings"]):
            text = c["load"]
            load = tuple(text.replace(" ", "").count(lab) if len(lab) == 1 else text.split().count(lab)
                         for lab in self.labels)
            if c["direction"] != ("back" if state[1] else "over"):
                faults.append(f"crossing {i + 1}: wrong direction")
            if i > 0 and self.at_goal(state):
                faults.append(f"crossing {i + 1}: the goal was reached already")
            nxt = self.step(state, load)
            if nxt is None:
                faults.append(f"crossing {i + 1}: {text!r} may not cross")
                return faults
            state = nxt
            minutes += self.load_time(load)
            key = self.arrangement(state)
            if key in seen and not repeats_allowed:
                faults.append(f"crossing {i + 1}: arrangement repeated")
            seen.add(key)
        if not self.at_goal(state):
            faults.append("does not end at the goal")
        if self.limit is not None and minutes > self.limit:
            faults.append(f"takes {minutes} minutes, over the limit")
        if self.timed and solution.get("minutes") != minutes:
            faults.append(f"says {solution.get('minutes')} minutes, takes {minutes}")
        return faults
