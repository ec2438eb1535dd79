#!/usr/bin/env python3
"""The include graph of src/: each layer's folders and how often one includes another.

    tools/include-graph.py            edges with counts, layer by layer
    tools/include-graph.py --dot      the same as one DOT graph (a cluster per layer)
    tools/include-graph.py --check    the include rules; exits 1 naming each offending include

The rules: a layer includes only itself and the layers below it (platform < framework < game <
app), and inside a layer the folders (src/<layer>/<folder>) form no circle. A file directly in
src/<layer>/ (game_runtime.cpp) is the layer's top: it may include every folder of its layer,
and no folder may include it.
"""
import argparse
import collections
import os
import re
import sys

LAYERS = ["platform", "framework", "game", "app"]
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOP = "(top)"  # the node of the files directly in a layer's folder

Include = collections.namedtuple("Include", "file line target")


def read_includes(src):
    """Every quoted include of the files under src, resolved as the compiler does: beside the
    including file first, then from src/. Paths are relative to src, with forward slashes."""
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    beside = os.path.normpath(os.path.join(folder, m.group(1)))
                    target = beside if os.path.isfile(beside) else os.path.join(src, m.group(1))
                    target = os.path.relpath(os.path.normpath(target), src).replace(os.sep, "/")
                    found.append(Include(rel, number, target))
    return found


def node(rel):
    """(layer, folder) of a path under src, or None outside the layers."""
    parts = rel.split("/")
    if parts[0] not in LAYERS:
        return None
    return parts[0], parts[1] if len(parts) > 2 else TOP


def folder_edges(includes):
    """{layer: {(from folder, to folder): [includes]}} for includes inside a layer."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for inc in includes:
        a, b = node(inc.file), node(inc.target)
        if a and b and a[0] == b[0] and a[1] != b[1]:
            edges[a[0]][(a[1], b[1])].append(inc)
    return edges


def circles(edges):
    """The strongly connected components of more than one folder (Tarjan), each sorted."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(out)


def least_upward_order(part, inner):
    """The order of a circle's folders, lowest first, that the fewest includes go against
    (an exact search over subsets; circles are small)."""
    weight = collections.Counter({e: len(incs) for e, incs in inner.items()})
    best = {0: (0, [])}
    for size in range(len(part)):
        for mask, (cost, order) in sorted(best.items()):
            if bin(mask).count("1") != size:
                continue
            for i, v in enumerate(part):
                if mask & (1 << i):
                    continue
                # v goes above everything placed so far: their includes of v go upwards.
                extra = sum(weight[(u, v)] for u in order)
                key = mask | (1 << i)
                if key not in best or cost + extra < best[key][0]:
                    best[key] = (cost + extra, order + [v])
    return best[(1 << len(part)) - 1][1]


def where(inc):
    return "src/%s:%d" % (inc.file, inc.line)


def problems(includes):
    """Lines naming each include against the rules; empty when src/ keeps them."""
    out = []
    for inc in includes:
        a, b = node(inc.file), node(inc.target)
        if not a:
            continue
        if not b:
            out.append('%s: "%s" is outside the layers (%s)' % (where(inc), inc.target,
                                                               " < ".join(LAYERS)))
        elif LAYERS.index(b[0]) > LAYERS.index(a[0]):
            out.append('%s: %s includes "%s": %s is above %s (%s)' % (
                where(inc), a[0], inc.target, b[0], a[0], " < ".join(LAYERS)))
        elif a[0] == b[0] and b[1] == TOP and a[1] != TOP:
            out.append('%s: %s/%s includes "%s", the layer\'s top, which sits above its folders'
                       % (where(inc), a[0], a[1], inc.target))
    edges = folder_edges(includes)
    for layer in LAYERS:
        inner = {e: incs for e, incs in edges[layer].items() if TOP not in e}
        for part in circles(inner):
            order = least_upward_order(part, inner)
            rank = {n: i for i, n in enumerate(order)}
            members = sorted((e, incs) for e, incs in inner.items()
                             if e[0] in rank and e[1] in rank)
            upward = [(e, inc) for e, incs in members if rank[e[1]] > rank[e[0]] for inc in incs]
            out.append("circle in src/%s between %s" % (layer, ", ".join(part)))
            out.append("  its edges: " + ", ".join("%s -> %s (%d)" % (a, b, len(incs))
                                                  for (a, b), incs in members))
            out.append("  the order fewest includes go against, lowest first: " + " < ".join(order))
            out.append("  the %d includes against that order:" % len(upward))
            out.extend('    %s: %s -> %s "%s"' % (where(inc), a, b, inc.target)
                       for (a, b), inc in sorted(upward, key=lambda u: (u[1].file, u[1].line)))
    return out


def print_edges(includes):
    edges = folder_edges(includes)
    for layer in LAYERS:
        print("%s:" % layer)
        inner = {e: incs for e, incs in edges[layer].items() if TOP not in e}
        in_circle = {n for part in circles(inner) for n in part}
        for (a, b), incs in sorted(edges[layer].items()):
            mark = "  (in a circle)" if a in in_circle and b in in_circle else ""
            print("  %s -> %s  %d%s" % (a, b, len(incs), mark))
        if not edges[layer]:
            print("  (no includes between its folders)")


def print_dot(includes):
    edges = folder_edges(includes)
    print("digraph includes {\n  node [shape=box];")  # an includer above what it includes
    for layer in LAYERS:
        print('  subgraph "cluster_%s" {\n    label="%s";' % (layer, layer))
        names = sorted({n for e in edges[layer] for n in e}
                       | {n[1] for inc in includes for n in [node(inc.file)] if n and n[0] == layer})
        for n in names:
            print('    "%s/%s" [label="%s"];' % (layer, n, n))
        print("  }")
        for (a, b), incs in sorted(edges[layer].items()):
            print('  "%s/%s" -> "%s/%s" [label="%d"];' % (layer, a, layer, b, len(incs)))
    print("}")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--dot", action="store_true", help="print DOT instead of a list")
    parser.add_argument("--check", action="store_true", help="check the include rules")
    args = parser.parse_args(argv)
    includes = read_includes(os.path.normpath(args.src))
    if args.check:
        found = problems(includes)
        for line in found:
            print(line)
        print("%d includes read; %s" % (len(includes), "rules kept" if not found else
                                        "the include rules are broken (see above)"))
        return 1 if found else 0
    (print_dot if args.dot else print_edges)(includes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
