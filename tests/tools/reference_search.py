#!/usr/bin/env python3
"""A reference search over a puzzle description, written from the format's rules and sharing no
code with crossings: breadth first and Dijkstra with path counts, and a replay that checks a
solution against every rule. Used by check_examples.py."""
import heapq
import itertools
import json


class Reference:
    def __init__(self, path):
        d = json.load(open(path))
        self.d = d
        self.persons = d["persons"]
        self.labels = [p["label"] for p in self.persons]
        self.count = [p.get("count", 1) for p in self.persons]
        self.boat = d["boat"]
        self.rules = d.get("rules", [])
        self.bank_counts = d.get("boat_bank_counts", True)
        self.limit = d.get("time_limit")
        goal = d.get("goal")
        self.goal = tuple(self.count) if goal is None else tuple(
            c if self._named(i, goal) else 0 for i, c in enumerate(self.count))
        self.timed = any("time" in p for p in self.persons)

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
        raise ValueError(rule)

    def bank_ok(self, group):
        return all(self.allows(r, group) for r in self.rules if r.get("where", "everywhere") != "boat")

    def load_ok(self, load):
        size = sum(load)
        if size < 1 or size > self.boat["capacity"]:
            return False
        if "max_weight" in self.boat and sum(
                n * self.persons[k].get("weight", 0) for k, n in enumerate(load)) > self.boat["max_weight"]:
            return False
        if self.boat.get("needs_rower", True) and not any(
                n and self.persons[k].get("rows", True) for k, n in enumerate(load)):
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
        return max(self.persons[k]["time"] for k, n in enumerate(load) if n) if self.timed else 1

    def moves(self, state):
        far, boat_far = state
        bank = far if boat_far else tuple(c - f for c, f in zip(self.count, far))
        for load in itertools.product(*(range(b + 1) for b in bank)):
            if not self.load_ok(load):
                continue
            nxt = tuple(f - l if boat_far else f + l for f, l in zip(far, load))
            if self.state_ok(nxt, not boat_far):
                yield load, (nxt, not boat_far)

    def start(self):
        return (tuple(0 for _ in self.count), False)

    def goal_state(self):
        return (self.goal, True)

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
        g = self.goal_state()
        return (best[g], ways[g]) if g in best else (None, 0)

    def replay(self, solution, repeats_allowed=False):
        """The faults of a listed solution (crossings' JSON): loads, banks, rules, time."""
        faults = []
        state = self.start()
        seen = {state[0]}
        minutes = 0
        for i, c in enumerate(solution["crossings"]):
            text = c["load"]
            load = tuple(text.replace(" ", "").count(lab) if len(lab) == 1 else text.split().count(lab)
                         for lab in self.labels)
            far, boat_far = state
            bank = far if boat_far else tuple(n - f for n, f in zip(self.count, far))
            nxt = tuple(f - l if boat_far else f + l for f, l in zip(far, load))
            if (any(l > b for l, b in zip(load, bank)) or not self.load_ok(load)
                    or not self.state_ok(nxt, not boat_far)):
                faults.append(f"crossing {i + 1}: {text!r} may not cross")
                return faults
            if c["direction"] != ("back" if boat_far else "over"):
                faults.append(f"crossing {i + 1}: wrong direction")
            state = (nxt, not boat_far)
            minutes += self.load_time(load)
            if state[0] in seen and not repeats_allowed:
                faults.append(f"crossing {i + 1}: arrangement repeated")
            seen.add(state[0])
        if state != self.goal_state():
            faults.append("does not end at the goal")
        if self.limit is not None and minutes > self.limit:
            faults.append(f"takes {minutes} minutes, over the limit")
        if self.timed and solution.get("minutes") != minutes:
            faults.append(f"says {solution.get('minutes')} minutes, takes {minutes}")
        return faults
