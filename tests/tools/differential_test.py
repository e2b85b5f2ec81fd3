#!/usr/bin/env python3
"""Random small descriptions answered by crossings and by the reference search, compared figure by
figure: minimum crossings, shortest solutions (and those that never repeat), minimum time and
fastest schedules, the first solution reported, the count and statistics of the listed solutions,
and --check's verdict on shortest and mutated sequences.

Usage: differential_test.py CROSSINGS [--cases N] [--seed S]
Case i is generated from seed i (1 to N); a failure prints its seed and its description, and
--seed S runs that case alone. The cases of REGRESSIONS run first, as seeds -1, -2, ...

The generator is a table: CONSTRUCTS lists each construct of the description format with the
share of cases it goes into and the function that adds it. A new construct is one function and
one row there (and what it means in reference_search.py); VALID drops what the reader refuses.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_search import Reference  # noqa: E402

LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ"
# Steps of the reference's depth-first count before a case falls back to fewer crossings.
COUNT_BUDGET = 400_000
# Arrangements (the product of each kind's count plus one) of a generated puzzle, at most.
MOST_ARRANGEMENTS = 150


# -- The persons: plain kinds (some of several persons) or jealous couples. ----------------------

def base_kinds(rng, d):
    n = rng.randint(2, 5)
    d["persons"] = [{"label": lab} for lab in rng.sample(LETTERS, n)]


def base_couples(rng, d):
    n = rng.randint(1, 3)
    d["persons"] = []
    for lab in rng.sample(LETTERS, n):
        d["persons"] += [{"label": lab, "role": "husband"},
                         {"label": lab.lower(), "partner": lab, "role": "wife"}]
    d["rules"].append({"jealous": "wife" if rng.random() < 0.5 else
                       [p["label"] for p in d["persons"] if "partner" in p]})


BASES = [base_kinds, base_couples]


# -- Constructs: each adds one thing to a description whose persons are set. ----------------------

def names(rng, d, most=None):
    """A random non-empty list of labels or roles."""
    persons = d["persons"]
    picked = rng.sample(persons, rng.randint(1, min(most or len(persons), len(persons))))
    out = []
    for p in picked:
        name = p["role"] if "role" in p and rng.random() < 0.3 else p["label"]
        if name not in out:
            out.append(name)
    return out if len(out) > 1 or rng.random() < 0.7 else out[0]


def flat(x):
    return [x] if isinstance(x, str) else x


def counts(rng, d):
    for p in d["persons"]:
        if "partner" not in p and p.get("role") != "husband" and rng.random() < 0.5:
            p["count"] = rng.randint(2, 4)


def roles(rng, d):
    for p in d["persons"]:
        if "role" not in p and rng.random() < 0.5:
            p["role"] = rng.choice(["big", "small"])


def another_kind(rng, d):
    free = [c for c in LETTERS if all(c != p["label"][0].upper() for p in d["persons"])]
    d["persons"].append({"label": rng.choice(free), "count": rng.randint(1, 2)})


def long_labels(rng, d):
    # Labels of two characters: loads written with blanks (--check then refuses the puzzle).
    for p in d["persons"]:
        p["label"] += "x"
        if "partner" in p:
            p["partner"] += "x"
    for r in d["rules"]:
        if "jealous" in r and r["jealous"] != "wife":
            r["jealous"] = [x + "x" for x in r["jealous"]]


def weights(rng, d):
    for p in d["persons"]:
        p["weight"] = rng.randint(0, 4)
    d["boat"]["max_weight"] = rng.randint(1, 8)


def non_rowers(rng, d):
    for p in d["persons"]:
        if rng.random() < 0.4:
            p["rows"] = False


def no_rower_needed(rng, d):
    d["boat"]["needs_rower"] = False


def times(rng, d):
    for p in d["persons"]:
        p["time"] = rng.randint(1, 9)
    if rng.random() < 0.6:
        # Minutes over (or under) the least time; valid() makes it a limit, so that it binds.
        d["time_limit"] = {"over_least": rng.randint(-2, 10)}


def crosses_alone(rng, d):
    d["boat"]["alone"] = names(rng, d, 2)


def needs_company(rng, d):
    d["boat"]["needs"] = [{"who": names(rng, d, 2), "with": names(rng, d, 2)}
                          for _ in range(rng.randint(1, 2))]


def forbidden_loads(rng, d):
    loads = []
    for _ in range(rng.randint(1, 3)):
        load = []
        for p in rng.sample(d["persons"], rng.randint(1, min(3, len(d["persons"])))):
            load += [p["label"]] * rng.randint(1, p.get("count", 1))
        loads.append(load)
    d["boat"]["forbidden"] = loads


def where(rng, rule):
    if rng.random() < 0.5:
        rule["where"] = rng.choice(["banks", "boat", "everywhere"])
    return rule


def apart_rule(rng, d):
    together = names(rng, d, 3)
    rule = {"apart": together}
    taken = {p["label"] for p in d["persons"] if p["label"] in flat(together) or p.get("role") in flat(together)}
    rest = [p["label"] for p in d["persons"] if p["label"] not in taken]
    if rest and rng.random() < 0.7:
        rule["unless"] = rng.sample(rest, rng.randint(1, min(2, len(rest))))
    d["rules"].append(where(rng, rule))


def outnumber_rule(rng, d):
    labels = [p["label"] for p in d["persons"]]
    rng.shuffle(labels)
    cut = rng.randint(1, len(labels) - 1)
    weak, strong = labels[:cut][:2], labels[cut:][:rng.randint(1, 2)]
    d["rules"].append(where(rng, {"not_outnumbered": weak if len(weak) > 1 else weak[0], "by": strong}))


def jealous_rule(rng, d):
    # Partners among the single persons of a plain puzzle, not all of them in pairs.
    singles = [p for p in d["persons"] if p.get("count", 1) == 1 and "partner" not in p]
    if len(singles) < 2:
        return
    jealous, partner = rng.sample(singles, 2)
    jealous["partner"] = partner["label"]
    d["rules"].append(where(rng, {"jealous": [jealous["label"]]}))


def goal(rng, d):
    d["goal"] = names(rng, d)


def bank_counts(rng, d):
    d["boat_bank_counts"] = False


def start_banks(rng, d):
    for p in d["persons"]:
        if rng.random() < 0.35:
            p["start"] = "far"
        elif rng.random() < 0.2:
            p["start"] = "near"
    if rng.random() < 0.4:
        d["boat"]["start"] = rng.choice(["far", "near"])


def goal_object(rng, d):
    side = rng.choice(["far", "near"])
    d["goal"] = {side: names(rng, d)}
    if rng.random() < 0.5:
        d["goal"]["boat"] = rng.choice(["far", "near"])


def rows_on(rng, d):
    for p in d["persons"]:
        if rng.random() < 0.5:
            every = rng.randint(1, 4)
            p["rows_on"] = {"every": every,
                            "crossings": sorted(rng.sample(range(1, every + 1), rng.randint(1, every)))}


def weight_change(rng, d):
    if not any("weight" in p for p in d["persons"]):
        for p in d["persons"]:
            p["weight"] = rng.randint(0, 4)
    d["boat"]["max_weight_change"] = rng.randint(0, 3)


def allowed_loads(rng, d):
    most = min(d["boat"]["capacity"], sum(p.get("count", 1) for p in d["persons"]))
    loads = []
    for _ in range(rng.randint(1, 3)):
        size = rng.randint(1, most)
        if rng.random() < 0.5:
            load = {"size": size}
            if rng.random() < 0.5:
                load["alike"] = rng.random() < 0.7
        else:
            load = [p["role"] if "role" in p and rng.random() < 0.3 else p["label"]
                    for p in (rng.choice(d["persons"]) for _ in range(size))]
        loads.append(load)
    d["boat"]["allowed"] = loads


def no_capacity(rng, d):
    # Only where the allowed loads or a weight limit bound the load (valid() drops the rest).
    boat = d["boat"]
    if "allowed" in boat or "max_weight" in boat:
        del boat["capacity"]


def not_left_together(rng, d):
    members = names(rng, d)
    rule = {"not_left_together": members}
    taken = [p["label"] for p in d["persons"]
             if p["label"] in flat(members) or p.get("role") in flat(members)]
    rest = [p["label"] for p in d["persons"] if p["label"] not in taken]
    if rest and rng.random() < 0.4:
        rule["unless"] = rng.sample(rest, 1)
    d["rules"].append(where(rng, rule))


def owned_rule(rng, d):
    owned, owner = rng.sample(d["persons"], 2)
    owned["owner"] = owner["label"]
    others = [p for p in d["persons"] if p is not owned and p is not owner and "owner" in p]
    kinds = [owned["label"]] + [p["label"] for p in others if rng.random() < 0.5]
    d["rules"].append(where(rng, {"owned": kinds if len(kinds) > 1 else kinds[0],
                                  "not_with": names(rng, d)}))


def number_rule(rng, d, key):
    of = names(rng, d)
    size = sum(p.get("count", 1) for p in d["persons"]
               if p["label"] in flat(of) or p.get("role") in flat(of))
    d["rules"].append(where(rng, {key: rng.randint(0, size), "of": of}))


def at_most(rng, d):
    number_rule(rng, d, "at_most")


def exactly(rng, d):
    number_rule(rng, d, "exactly")


# (share of cases, construct), applied in this order after a base.
CONSTRUCTS = [
    (0.08, long_labels),
    (0.3, counts),
    (0.2, another_kind),
    (0.3, roles),
    (0.3, weights),
    (0.3, non_rowers),
    (0.1, no_rower_needed),
    (0.35, times),
    (0.2, crosses_alone),
    (0.2, needs_company),
    (0.25, forbidden_loads),
    (0.5, apart_rule),
    (0.2, apart_rule),
    (0.4, outnumber_rule),
    (0.2, jealous_rule),
    (0.4, goal),
    (0.25, bank_counts),
    (0.3, start_banks),
    (0.25, goal_object),
    (0.25, rows_on),
    (0.2, weight_change),
    (0.2, allowed_loads),
    (0.3, no_capacity),
    (0.2, not_left_together),
    (0.15, owned_rule),
    (0.15, at_most),
    (0.15, exactly),
]


def arrangements(d):
    n = 1
    for p in d["persons"]:
        n *= p.get("count", 1) + 1
    return n


def valid(d):
    """The description with what the reader refuses dropped (a rule the whole company breaks on
    a bank), or None when the puzzle is too big or nobody can row."""
    if arrangements(d) > MOST_ARRANGEMENTS:
        return None
    if d["boat"].get("needs_rower", True) and not any(p.get("rows", True) for p in d["persons"]):
        return None
    boat = d["boat"]
    if "capacity" not in boat and "allowed" not in boat:
        # The weight limit bounds the load only when everyone weighs something it lets aboard.
        least = min(p.get("weight", 0) for p in d["persons"])
        if least == 0 or least > boat["max_weight"]:
            boat["capacity"] = 2
    ref = Reference(d)
    near = tuple(c - f for c, f in zip(ref.count, ref.start_far))

    def forbids_one(rule):  # apart with one single person and no protector: nowhere allowed
        kinds = ref._kinds(rule["apart"]) if "apart" in rule else []
        return len(kinds) == 1 and ref.count[kinds[0]] == 1 and "unless" not in rule

    def too_few(rule):  # not_left_together is for three persons or more
        return ("not_left_together" in rule
                and sum(ref.count[k] for k in ref._kinds(rule["not_left_together"])) < 3)

    def unowned(rule):  # an owned kind names its owner
        return "owned" in rule and any("owner" not in ref.persons[k]
                                       for k in ref._kinds(rule["owned"]))

    # A bank rule the start breaks (on either bank) can never hold.
    d["rules"] = [r for r in d["rules"] if not forbids_one(r) and not too_few(r) and not unowned(r)
                  and (r.get("where") == "boat" or (ref.allows(r, near) and ref.allows(r, ref.start_far)))]
    if not d["rules"]:
        del d["rules"]
    ref = Reference(d)
    if ref.goal == ref.start_far and ref.goal_boat_far == ref.boat_start_far:
        return None  # nobody needs to cross
    if isinstance(d.get("time_limit"), dict):
        least, _ = Reference(dict(d, time_limit=None)).least(ref.load_time)
        d["time_limit"] = max(1, (least or 20) + d["time_limit"]["over_least"])
    return d


def generate(seed):
    rng = random.Random(seed)
    while True:
        d = {"persons": [], "boat": {"capacity": rng.choice([1, 2, 2, 2, 3, 3, 4])}, "rules": []}
        rng.choice(BASES)(rng, d)
        for share, construct in CONSTRUCTS:
            if rng.random() < share:
                construct(rng, d)
        d = valid(d)
        if d is not None:
            return d


# -- Comparison ----------------------------------------------------------------------------------

# Descriptions on which crossings and the reference once disagreed, compared on every run (as
# case -1, -2, ...) with what they caught.
REGRESSIONS = [
    # A pattern given to someone who never rows (J) counted in the rowers' period: arrangements
    # told apart at places no rule looks at, so too many solutions never repeated one.
    {"persons": [{"label": "M", "role": "husband"},
                 {"label": "m", "partner": "M", "role": "wife", "rows_on": {"every": 2, "crossings": [1, 2]}},
                 {"label": "J", "role": "husband", "rows": False, "rows_on": {"every": 4, "crossings": [2]}},
                 {"label": "j", "partner": "J", "role": "wife", "rows": False},
                 {"label": "U", "role": "husband", "rows": False}, {"label": "u", "partner": "U", "role": "wife"}],
     "boat": {"capacity": 4, "forbidden": [["j", "U", "m"]]}, "rules": [{"jealous": "wife"}],
     "boat_bank_counts": False},
    # The goal's arrangement is the start's, reached at another place in the pattern: the goal,
    # kept as one state, was judged against the start's arrangement (counted 0, not 1).
    {"persons": [{"label": "A", "start": "far", "rows_on": {"every": 2, "crossings": [1, 2]}},
                 {"label": "B"}],
     "boat": {"capacity": 2, "start": "far"}, "goal": {"far": ["A"], "boat": "near"}},
    # The goal reached at a place in the pattern (or after a load's weight) at which its
    # arrangement, the boat on the other side, is already on the path: a repeat, counted.
    {"persons": [{"label": "J", "rows_on": {"every": 3, "crossings": [1, 2, 3]}},
                 {"label": "R", "start": "far", "rows_on": {"every": 1, "crossings": [1]}}, {"label": "W"}],
     "boat": {"capacity": 3, "start": "near"}, "rules": [{"apart": ["R", "W"]}], "goal": ["W", "J"],
     "boat_bank_counts": False},
    {"persons": [{"label": "V", "role": "husband", "start": "far", "weight": 3},
                 {"label": "v", "partner": "V", "role": "wife", "weight": 0},
                 {"label": "F", "role": "husband", "start": "far", "weight": 0},
                 {"label": "f", "partner": "F", "role": "wife", "rows": False, "start": "far", "weight": 0},
                 {"label": "A", "count": 1, "rows": False, "weight": 1}],
     "boat": {"capacity": 2, "start": "far", "max_weight_change": 3}, "rules": [{"jealous": "wife"}],
     "boat_bank_counts": False, "goal": {"far": ["F", "V", "A"]}},
    # The same among the shortest solutions (their count without repeats).
    {"persons": [{"label": "K", "role": "husband", "weight": 3, "time": 8, "partner": "C",
                  "rows_on": {"every": 3, "crossings": [1, 2]}},
                 {"label": "k", "partner": "K", "role": "wife", "weight": 3, "time": 5, "start": "far",
                  "rows_on": {"every": 1, "crossings": [1]}},
                 {"label": "C", "role": "husband", "weight": 2, "time": 6},
                 {"label": "c", "partner": "C", "role": "wife", "weight": 2, "time": 4,
                  "rows_on": {"every": 3, "crossings": [1, 2]}}],
     "boat": {"capacity": 4, "max_weight": 5}, "rules": [{"jealous": "wife"}, {"jealous": ["K"]}],
     "goal": {"far": ["c"]}},
]


class Case:
    def __init__(self, crossings, seed, folder):
        self.crossings, self.seed = crossings, seed
        self.rng = random.Random(seed * 7919)
        self.d = generate(seed) if seed > 0 else REGRESSIONS[-seed - 1]
        self.ref = Reference(self.d)
        self.path = os.path.join(folder, f"case{seed}.json")
        with open(self.path, "w") as f:
            json.dump(self.d, f)
        self.faults = []

    def run(self, *args, stdin=None):
        done = subprocess.run([self.crossings, "--puzzle", self.path, *args], input=stdin,
                              capture_output=True, text=True, timeout=120)
        if done.returncode not in (0, 1) or done.stderr:
            self.faults.append(f"{' '.join(args)}: status {done.returncode}: {done.stderr.strip()}")
        return done

    def same(self, what, got, want):
        if got != want:
            self.faults.append(f"{what}: crossings {got!r}, reference {want!r}")

    def parse_loads(self, solution):
        loads = []
        for c in solution["crossings"]:
            words = list(c["load"]) if all(len(lab) == 1 for lab in self.ref.labels) else c["load"].split()
            loads.append(tuple(words.count(lab) for lab in self.ref.labels))
        return loads

    def check(self):
        ref = self.ref
        minimum, shortest = ref.least(lambda load: 1)
        answer = json.loads(self.run("--shortest", "--format", "json").stdout)
        self.same("minimum crossings", answer["minimum_crossings"], minimum)
        self.same("shortest solutions", answer["shortest_solutions"], shortest)
        first = self.parse_loads(answer["first"]) if answer["first"] else None
        if minimum is not None:
            try:  # (not compared where there are too many to count here)
                plain = sum(ref.solutions(minimum, budget=COUNT_BUDGET).values())
                self.same("shortest without repeats", answer["shortest_without_repeats"], plain)
            except OverflowError:
                pass
        if ref.timed:
            least_time, fastest = ref.least(ref.load_time)
            self.same("minimum time", answer["minimum_time"], least_time)
            self.same("fastest solutions", answer["fastest_solutions"], fastest)
            if ref.limit is not None:
                self.same("within the time limit", answer["within_time_limit"],
                          least_time is not None and least_time <= ref.limit)
        if first is not None:
            # The first reported: a shortest solution (fastest when timed), repeating an
            # arrangement only when every one of them does.
            bound = {"time_limit": least_time} if ref.timed else {}
            plain = sum(ref.solutions(len(ref.graph()) + 1 if ref.timed else minimum, **bound,
                                      first_only=True).values())
            repeats = ref.verdict(first, by_state=False, time_limit=False) is not None
            self.same("first solution is valid (repeats allowed)",
                      ref.verdict(first, by_state=True, time_limit=False), None)
            if ref.timed:
                self.same("first solution's time", sum(map(ref.load_time, first)), least_time)
            else:
                self.same("first solution's length", len(first), minimum)
            self.same("first solution repeats an arrangement (none without)", repeats, plain == 0)
            # Under the state rule nothing is said to repeat.
            text = self.run("--shortest", "--no-repeat", "state").stdout
            self.same("--no-repeat state: a first solution said to repeat", "repeats" in text, False)

        # The count of the listed solutions under each rule, and their statistics.
        if minimum is not None:
            top = min(minimum + self.rng.randint(0, 9), 1000)
            for by_state in (False, True):
                # The longest limit up to top whose count the budget allows.
                limit, found = None, None
                for tried in range(minimum, top + 1):
                    try:
                        found, limit = ref.solutions(tried, by_state, ref.limit, COUNT_BUDGET), tried
                    except OverflowError:
                        break
                if limit is None:
                    continue
                rule = ["--no-repeat", "state" if by_state else "arrangement", "--max-crossings", str(limit)]
                total = sum(found.values())
                if by_state:
                    stats = json.loads(self.run(*rule, "--stats", "--format", "json").stdout)
                    self.same(f"{' '.join(rule)} --stats: solutions", stats["solutions"], total)
                    by_length = {}
                    by_first = {}
                    for (length, load), n in found.items():
                        by_length[length] = by_length.get(length, 0) + n
                        by_first[ref.text(load)] = by_first.get(ref.text(load), 0) + n
                    self.same(f"{' '.join(rule)} --stats: by crossings",
                              {r["crossings"]: r["solutions"] for r in stats["by_crossings"]}, by_length)
                    self.same(f"{' '.join(rule)} --stats: by first crossing",
                              {r["load"]: r["solutions"] for r in stats["by_first_crossing"]}, by_first)
                else:
                    self.same(f"{' '.join(rule)} --count", int(self.run(*rule, "--count").stdout), total)

        # --check on a shortest sequence of the reference's and on mutations of it.
        if minimum is not None and all(len(lab) == 1 for lab in ref.labels):
            sequence = self.random_shortest()
            proposals = [sequence] + [self.mutate(sequence) for _ in range(3)]
            # Stopping at the goal's arrangement without the boat, and going on from there to the
            # goal (valid where only states may not come back).
            short_of_goal, there = self.to_goal_arrangement_without_boat()
            if short_of_goal:
                proposals.append(short_of_goal)
                rest = self.random_shortest(there)
                if rest is not None:
                    self.check_one(short_of_goal + rest, by_state=True)
            if first is not None:
                proposals.append(first)
            for loads in proposals:
                self.check_one(loads)

    def random_shortest(self, start=None):
        """The loads of a random shortest way from start (the puzzle's start) to the goal, or None."""
        ref = self.ref
        to_goal = ref.to_goal(lambda load: 1)
        s, loads = start or ref.start(), []
        if s not in to_goal:
            return None
        while not ref.at_goal(s):
            steps = [(load, n) for load, n in ref.graph()[s] if to_goal.get(n) == to_goal[s] - 1]
            load, s = self.rng.choice(steps)
            loads.append(load)
        return loads

    def to_goal_arrangement_without_boat(self):
        """The loads of a shortest way to the goal's arrangement with the boat on the other side
        than the goal's (a sequence that stops short of the goal), and the state it reaches; or
        (None, None)."""
        ref = self.ref
        before = {ref.start(): None}
        todo = [ref.start()]
        for s in todo:
            if s[0] == ref.goal and s[1] != ref.goal_boat_far:
                there, loads = s, []
                while before[s] is not None:
                    s, load = before[s]
                    loads.append(load)
                return loads[::-1], there
            for load, n in ref.graph()[s]:
                if n not in before:
                    before[n] = (s, load)
                    todo.append(n)
        return None, None

    def mutate(self, loads):
        rng, ref = self.rng, self.ref
        loads = list(loads)
        kind = rng.randrange(5)
        i = rng.randrange(len(loads))
        if kind == 0:  # a crossing left out
            del loads[i]
        elif kind == 1:  # a load changed to another group of the persons
            loads[i] = tuple(rng.randint(0, n) for n in ref.count)
            if not any(loads[i]):
                loads[i] = tuple(ref.count)
        elif kind == 2 and len(loads) > 1:  # two crossings swapped
            j = rng.randrange(len(loads))
            loads[i], loads[j] = loads[j], loads[i]
        elif kind == 3:  # there and back again
            loads[i:i] = [loads[i], loads[i]]
        else:  # one more crossing at the end
            loads.append(rng.choice(loads))
        return loads or [tuple(ref.count)]

    def check_one(self, loads, by_state=None):
        ref = self.ref
        if by_state is None:
            by_state = self.rng.random() < 0.5
        lines = [f"{ref.text(load)} -->" if (i % 2 == 0) != ref.boat_start_far else f"<-- {ref.text(load)}"
                 for i, load in enumerate(loads)]
        rule = "state" if by_state else "arrangement"
        done = self.run("--no-repeat", rule, "--check", "-", stdin="\n".join(lines) + "\n")
        fault = ref.verdict(loads, by_state)
        what = f"--no-repeat {rule} --check of {lines}"
        self.same(f"{what}: status", done.returncode, 0 if fault is None else 1)
        if fault is None and done.returncode == 0:
            minimum, _ = ref.least(lambda load: 1)
            want = [f"valid: {len(loads)} crossing{'s' if len(loads) != 1 else ''}"]
            want.append(f"shortest: {'yes' if len(loads) == minimum else 'no'}")
            if ref.timed:
                minutes = sum(map(ref.load_time, loads))
                least_time, _ = ref.least(ref.load_time)
                want.append(f"fastest: {'yes' if minutes == least_time else 'no'} ({minutes} minutes;"
                            f" the minimum is {least_time})")
            got = [line.split(" (the minimum")[0] if line.startswith("shortest") else line
                   for line in done.stdout.splitlines()[:len(want)]]
            self.same(f"{what}: verdict", got, want)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("crossings")
    parser.add_argument("--cases", type=int, default=150)
    parser.add_argument("--seed", type=int, help="run the case of this seed alone")
    args = parser.parse_args()
    seeds = ([args.seed] if args.seed is not None else
             [-1 - i for i in range(len(REGRESSIONS))] + list(range(1, args.cases + 1)))
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for seed in seeds:
            case = Case(args.crossings, seed, folder)
            try:
                case.check()
            except Exception as e:  # a crash of the comparison is a failure of the case too
                case.faults.append(f"{type(e).__name__}: {e}")
            if case.faults:
                failed += 1
                print(f"FAIL seed {seed} (replay: {sys.argv[0]} CROSSINGS --seed {seed})")
                print("  description:", json.dumps(case.d))
                for f in case.faults[:8]:
                    print("  " + f)
    print(f"{len(seeds)} random descriptions compared, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
