#!/usr/bin/env python3
"""Every example against examples/README.md's table and against the reference search: minimum
crossings and time, the number of shortest and fastest solutions, and every listed solution of
the minimum length replayed against the rules. The two family examples answer as the family
options do.
Usage: check_examples.py CROSSINGS EXAMPLES_DIR"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_search import Reference  # noqa: E402

crossings, examples = sys.argv[1], sys.argv[2]
failures = []


def run(*args):
    done = subprocess.run([crossings, *args], capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        failures.append(f"{args}: status {done.returncode}: {done.stderr}")
    return done.stdout


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, expected {want!r}")


rows = []
for line in open(os.path.join(examples, "README.md")):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) == 6 and cells[0].endswith(".json"):
        rows.append(cells)
check("examples in the table", sorted(r[0] for r in rows),
      sorted(f for f in os.listdir(examples) if f.endswith(".json")))
# Descriptions that no example needs, checked the same way, their answers stated here: a forbidden
# load (without it, 486 shortest solutions).
fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
rows.append([os.path.join(fixtures, "couples-3-forbidden.json"), "11", "36", "", "", "fixture"])
# A whole group that may not be split without a protector, exactly one ferryman and at most three
# others in the boat.
rows.append([os.path.join(fixtures, "neighbours-and-ferryman.json"), "5", "20", "", "", "fixture"])

for name, minimum, shortest, least_time, fastest, source in rows:
    path = os.path.join(examples, name)
    check(f"{name}: has a source", bool(json.load(open(path)).get("source")), bool(source))
    answer = json.loads(run("--puzzle", path, "--shortest", "--format", "json"))
    ref = Reference(path)
    ref_min, ref_count = ref.least(lambda load: 1)
    check(f"{name}: minimum crossings (table)", answer["minimum_crossings"], int(minimum))
    check(f"{name}: minimum crossings (reference)", answer["minimum_crossings"], ref_min)
    check(f"{name}: shortest solutions (table)", answer["shortest_solutions"], int(shortest))
    check(f"{name}: shortest solutions (reference)", answer["shortest_solutions"], ref_count)
    if least_time:
        ref_time, ref_fastest = ref.least(ref.load_time)
        check(f"{name}: minimum time (table)", answer["minimum_time"], int(least_time))
        check(f"{name}: minimum time (reference)", answer["minimum_time"], ref_time)
        check(f"{name}: fastest solutions (table)", answer["fastest_solutions"], int(fastest))
        check(f"{name}: fastest solutions (reference)", answer["fastest_solutions"], ref_fastest)
        check(f"{name}: within the limit", answer.get("within_time_limit", True),
              ref.limit is None or ref_time <= ref.limit)
    # The first shortest may repeat an arrangement when every shortest one does.
    check(f"{name}: first solution replayed", ref.replay(answer["first"], repeats_allowed=True), [])
    # The listing of the shortest solutions that never repeat an arrangement: each replayed,
    # their number the one --shortest reports.
    # (The count is checked in full; a long listing is replayed up to its first 500.)
    count = int(run("--puzzle", path, "--max-crossings", str(ref_min), "--count"))
    if ref.limit is None:
        check(f"{name}: listed", count, answer["shortest_without_repeats"])
    with subprocess.Popen([crossings, "--puzzle", path, "--max-crossings", str(ref_min),
                           "--format", "json"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True) as lister:
        listing = [line for _, line in zip(range(500), lister.stdout)]
        lister.kill()
    check(f"{name}: listed", len(listing), min(count, 500))
    for solution in map(json.loads, listing):
        faults = ref.replay(solution)
        if faults:
            failures.append(f"{name}: solution {solution['number']}: {faults}")
            break

    # Under the state rule no shortest sequence repeats: the counter (no time limit) or the
    # lister counts every one; the listing's solutions replay.
    state = ("--no-repeat", "state")
    count = int(run("--puzzle", path, "--max-crossings", str(ref_min), *state, "--count"))
    if ref.limit is None:
        check(f"{name}: listed by state", count, answer["shortest_solutions"])
    if count <= 2000:
        listing = run("--puzzle", path, "--max-crossings", str(ref_min), *state, "--format", "json")
        solutions = [json.loads(line) for line in listing.splitlines()]
        check(f"{name}: listed by state", len(solutions), count)
        for solution in solutions[:50]:
            faults = ref.replay(solution, repeats_allowed=True)
            if faults:
                failures.append(f"{name}: by state, solution {solution['number']}: {faults}")
                break
    # The first listed solution, fed back as the listing wrote it, is valid.
    first = run("--puzzle", path, "--max-crossings", str(ref_min), *state, "1")
    verdict = subprocess.run([crossings, "--puzzle", path, "--no-repeat", "state", "--check", "-"],
                             input=first, capture_output=True, text=True)
    check(f"{name}: --check of solution 1", (verdict.returncode, verdict.stdout.split("\n")[0]),
          (0, f"valid: {ref_min} crossings"))

# The family examples list, count and report as the family options do.
for family, example in (("--couples", "couples-3.json"), ("--missionaries", "missionaries-3.json")):
    path = os.path.join(examples, example)
    for mode in ([], ["--stats"], ["--count"], ["--max-crossings", "13"]):
        check(f"{example} {mode}", run("--puzzle", path, *mode), run(family, "3", *mode))
    check(f"{example} --shortest", run("--puzzle", path, "--shortest").split("\n", 1)[1],
          run(family, "3", "--shortest").split("\n", 1)[1])

for f in failures:
    print("FAIL:", f)
print(f"{len(rows)} descriptions checked, {len(failures)} failures")
sys.exit(1 if failures else 0)
