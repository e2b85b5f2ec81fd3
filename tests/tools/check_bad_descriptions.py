#!/usr/bin/env python3
"""Bad descriptions, each with the message and place crossings must give: one line
'crossings: FILE:LINE:COLUMN: what', status 2, nothing on standard output.
Usage: check_bad_descriptions.py CROSSINGS"""
import os
import subprocess
import sys
import tempfile

crossings = sys.argv[1]
GOOD_PERSONS = '"persons": [{"label": "F"}, {"label": "W", "rows": false}]'
CASES = [
    # (description, line:column, start of the message)
    ('{"persons": [', "1:14", "syntax error"),
    ('{\n  "persons": [{"label": "F"}],\n  "boat": {"capacity": 0}\n}', "3:24", "the capacity must be from 1"),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2},\n "rules": [{"apart": ["W", "Q"]}]}', "2:28",
     'unknown person "Q"'),
    ('{"persons": [{"label": "F"},\n {"label": "F"}], "boat": {"capacity": 1}}', "2:12", 'duplicate label "F"'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "rules": [{"apart": ["F", "W"]}]}', "1:97",
     "this rule can never hold"),
    ('{"persons": [{"label": "M", "count": 1000}, {"label": "C", "count": 1000},\n'
     ' {"label": "x", "count": 1000}], "boat": {"capacity": 2}}', "1:13", "too many persons"),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "colour": 1}', "1:87", 'unknown key "colour"'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": "two"}}', "1:83", "the capacity must be a whole number"),
    ('[1, 2]', "1:1", "a description must be an object"),
    # A key written twice is refused where the second one starts, not read as the last one.
    ('{' + GOOD_PERSONS + ',\n "boat": {"capacity": 2,\n  "capacity": 3}}', "3:3",
     '"capacity" is written twice in one object (first at line 2, column 11)'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "rules": [{"apart": ["F", "W"], "apart": ["W"]}]}',
     "1:119", '"apart" is written twice in one object (first at line 1, column 98)'),
    # Start, goal, the crossings' pattern, allowed loads, pictures, capacity.
    ('{"persons": [{"label": "F", "rows_on": {"every": 0, "crossings": [1]}}], "boat": {"capacity": 1}}',
     "1:50", '"every" must be from 1 to 64 (not 0)'),
    ('{"persons": [{"label": "F", "rows_on": {"every": 2, "crossings": [3]}}], "boat": {"capacity": 1}}',
     "1:67", "a crossing of the pattern must be from 1 to 2 (not 3)"),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "goal": []}', "1:95", '"goal" names nobody'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2},\n "goal": {"far": []}}', "2:18", '"far" names nobody'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "goal": {"far": ["W"], "near": ["F"]}}', "1:95",
     'the goal names who ends "far" or who ends "near" (one of them)'),
    ('{"persons": [{"label": "F", "start": "far"}, {"label": "W"}], "boat": {"capacity": 2, "start": "far"},\n'
     ' "goal": {"far": ["F"], "boat": "far"}}', "2:10", "the goal is the start: nobody needs to cross"),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 1, "allowed": [["F"], ["F", "W"]]}}', "1:105",
     "this load holds 2 persons, more than the boat's capacity of 1"),
    ('{"persons": [{"label": "F", "picture": "ab"}], "boat": {"capacity": 1}}', "1:40",
     "a picture is one character as drawn"),
    ('{' + GOOD_PERSONS + ', "boat": {}}', "1:70", 'the boat needs a "capacity" (persons), or a "max_weight"'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 1, "start": "left"}}', "1:95",
     '"start" is "near" or "far" (not "left")'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "rules": [{"not_left_together": ["F", "W"]}]}', "1:119",
     '"not_left_together" names at least three persons'),
    ('{' + GOOD_PERSONS + ', "boat": {"capacity": 2}, "rules": [{"owned": "W", "not_with": "F"}]}', "1:30",
     '"W" needs an "owner"'),
    ('', "1:1", "syntax error"),
]
failures = 0
with tempfile.TemporaryDirectory() as tmp:
    for i, (text, place, message) in enumerate(CASES):
        path = os.path.join(tmp, f"bad{i}.json")
        open(path, "w").write(text)
        done = subprocess.run([crossings, "--puzzle", path, "--shortest"], capture_output=True, text=True)
        want = f"crossings: {path}:{place}: {message}"
        if done.returncode != 2 or done.stdout or not done.stderr.startswith(want) or done.stderr.count("\n") != 1:
            failures += 1
            print(f"FAIL case {i}: status {done.returncode}, out {done.stdout!r}, err {done.stderr!r}; want {want!r}")
    # Standard input is named as such.
    done = subprocess.run([crossings, "--puzzle", "-", "--count"], input="{", capture_output=True, text=True)
    if done.returncode != 2 or not done.stderr.startswith("crossings: <stdin>:1:2: "):
        failures += 1
        print(f"FAIL stdin: {done.stderr!r}")
    done = subprocess.run([crossings, "--puzzle", os.path.join(tmp, "missing.json")], capture_output=True, text=True)
    if done.returncode != 2 or "cannot read it" not in done.stderr:
        failures += 1
        print(f"FAIL missing file: {done.stderr!r}")
print(f"{len(CASES) + 2} cases, {failures} failures")
sys.exit(1 if failures else 0)
