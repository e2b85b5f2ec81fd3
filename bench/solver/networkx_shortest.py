#!/usr/bin/python3
# The same question answered the way a user would with networkx, for the side-by-side timing
# (compare.sh): build the state graph, breadth-first distances, count shortest paths layer by
# layer. Prints "minimum N" and "shortest S", or "no solution". Not shipped.
#
# Usage: networkx_shortest.py couples|missionaries N BOAT
import itertools
import sys

import networkx as nx


def couples_safe(group, n):
    husbands = {k for kind, k in group if kind == "H"}
    return not husbands or all(k in husbands for kind, k in group if kind == "W")


def missionaries_safe(m, c):
    return m == 0 or m >= c


def build_couples(n, boat):
    everyone = frozenset([("H", k) for k in range(n)] + [("W", k) for k in range(n)])
    graph = nx.DiGraph()
    start, goal = (frozenset(), 0), (everyone, 1)
    todo, seen = [start], {start}
    while todo:
        far, side = todo.pop()
        bank = far if side else everyone - far
        for size in range(1, boat + 1):
            for load in itertools.combinations(sorted(bank), size):
                load = frozenset(load)
                if not couples_safe(load, n):
                    continue
                new_far = far - load if side else far | load
                if couples_safe(new_far, n) and couples_safe(everyone - new_far, n):
                    state = (new_far, 1 - side)
                    graph.add_edge((far, side), state)
                    if state not in seen:
                        seen.add(state)
                        todo.append(state)
    return graph, start, goal


def build_missionaries(n, boat):
    graph = nx.DiGraph()
    start, goal = (0, 0, 0), (n, n, 1)
    todo, seen = [start], {start}
    while todo:
        m, c, side = todo.pop()
        for lm in range(boat + 1):
            for lc in range(boat + 1 - lm):
                if lm + lc == 0 or not missionaries_safe(lm, lc):
                    continue
                nm, nc = (m - lm, c - lc) if side else (m + lm, c + lc)
                if not (0 <= nm <= n and 0 <= nc <= n):
                    continue
                if missionaries_safe(nm, nc) and missionaries_safe(n - nm, n - nc):
                    state = (nm, nc, 1 - side)
                    graph.add_edge((m, c, side), state)
                    if state not in seen:
                        seen.add(state)
                        todo.append(state)
    return graph, start, goal


def main():
    family, n, boat = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    build = build_couples if family == "couples" else build_missionaries
    graph, start, goal = build(n, boat)
    if goal not in graph:
        print("no solution")
        return
    distance = nx.single_source_shortest_path_length(graph, start)
    if goal not in distance:
        print("no solution")
        return
    layers = {}
    for state, d in distance.items():
        layers.setdefault(d, []).append(state)
    paths = {start: 1}
    for d in range(distance[goal]):
        for state in layers[d]:
            for nxt in graph.successors(state):
                if distance[nxt] == d + 1:
                    paths[nxt] = paths.get(nxt, 0) + paths[state]
    print("minimum", distance[goal])
    print("shortest", paths[goal])


main()
