#!/usr/bin/env python3
"""Checks the #include lines of the whole source tree against the layer rules of
docs/architecture.md:

- no header include cycles;
- each layer includes only what it may (engine below everything, ui/core below the game, the
  content tools and the demo stand-ins outside the game program, ...);
- headers of cars, props and data include game/flow/GameState.h, never GameController.h, and no
  header below game/ or ui/core includes a screen (screens are called from .cpp files);
- a module (parking_module in a CMakeLists.txt) includes only headers of the modules it declares
  in DEPS, directly or through them.

Usage: check_includes.py ROOT     (exit 1 and one line per fault when a rule is broken)
       check_includes.py --self-test
"""

import os
import re
import sys
import tempfile

SOURCE_DIRS = ["engine", "game", "ui", "platform", "backends", "apps", "bench", "tests", "web"]
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# (files under this folder, may not include anything under these folders)
LAYER_RULES = [
    ("engine/", ["game/", "ui/", "platform/", "apps/", "backends/"]),
    ("backends/", ["game/", "ui/", "platform/", "apps/"]),
    ("ui/core/", ["game/", "platform/", "ui/screens/", "apps/", "backends/"]),
    ("game/", ["apps/", "backends/"]),
    ("ui/screens/", ["apps/", "backends/"]),
    ("platform/", ["apps/", "backends/"]),
]

# Folders only some parts of the tree may include: (folder, who may include it).
RESTRICTED = [
    ("game/level/tools/", ["game/level/tools/", "apps/levels/", "bench/", "tests/"]),
    ("game/demo/", ["game/demo/", "bench/", "tests/"]),
]

# Headers of these folders read the game state record, not the controller.
STATE_READERS = ["game/parking/", "game/props/", "game/data/"]
CONTROLLER = "game/flow/GameController.h"
SCREENS = "ui/screens/"
NO_SCREENS_IN_HEADERS = ["game/", "ui/core/"]

MODULE_CALL = re.compile(r"parking_module\s*\(\s*([A-Za-z0-9_]+)([^)]*)\)", re.S)


def is_header(path):
    return path.endswith((".h", ".hpp"))


def collect_files(root):
    files = []
    for top in SOURCE_DIRS:
        base = os.path.join(root, top)
        for d, subdirs, names in os.walk(base):
            subdirs[:] = [s for s in subdirs if s not in ("node_modules", "fixtures")]
            for n in names:
                if n.endswith(EXTENSIONS):
                    files.append(os.path.relpath(os.path.join(d, n), root).replace(os.sep, "/"))
    return sorted(files)


def read_includes(root, rel):
    """Resolved project includes of a file: [(line number, included path)]."""
    out = []
    here = os.path.dirname(rel)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            for candidate in (name, os.path.normpath(os.path.join(here, name)).replace(os.sep, "/")):
                if os.path.isfile(os.path.join(root, candidate)):
                    out.append((number, candidate))
                    break
    return out


def find_cycles(graph):
    """Strongly connected components with more than one header, or a header that includes itself."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        # Iterative Tarjan, so deep include chains do not hit the recursion limit.
        work = [(v, iter(sorted(graph.get(v, ()))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    comp.append(w)
                    if w == node:
                        break
                if len(comp) > 1 or node in graph.get(node, ()):
                    result.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def read_modules(root):
    """{folder: (module name, [deps])} for every parking_module call."""
    modules = {}
    for top in ("engine", "game", "ui", "platform", "backends", "apps"):
        for d, _, names in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" not in names:
                continue
            with open(os.path.join(d, "CMakeLists.txt"), encoding="utf-8") as f:
                text = re.sub(r"#[^\n]*", "", f.read())
            for m in MODULE_CALL.finditer(text):
                args = m.group(2).split()
                deps = args[args.index("DEPS") + 1:] if "DEPS" in args else []
                folder = os.path.relpath(d, root).replace(os.sep, "/") + "/"
                modules[folder] = (m.group(1), deps)
    return modules


def owner(modules, path):
    best = None
    for folder in modules:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root):
    files = collect_files(root)
    includes = {f: read_includes(root, f) for f in files}
    faults = []

    graph = {f: {inc for _, inc in incs if is_header(inc)} for f, incs in includes.items() if is_header(f)}
    for comp in find_cycles(graph):
        faults.append("include cycle: " + " -> ".join(comp + [comp[0]]))

    modules = read_modules(root)
    names = {name: deps for name, deps in modules.values()}

    def closure(name):
        seen, todo = set(), [name]
        while todo:
            n = todo.pop()
            for d in names.get(n, []):
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        return seen

    closures = {name: closure(name) for name in names}

    for f in files:
        for line, inc in includes[f]:
            where = "%s:%d: includes %s" % (f, line, inc)
            for layer, forbidden in LAYER_RULES:
                if f.startswith(layer):
                    for bad in forbidden:
                        if inc.startswith(bad):
                            faults.append("%s (%s may not include %s)" % (where, layer, bad))
            for folder, allowed in RESTRICTED:
                if inc.startswith(folder) and not any(f.startswith(a) for a in allowed):
                    faults.append("%s (only %s may include %s)" % (where, ", ".join(allowed), folder))
            if is_header(f) and inc == CONTROLLER and any(f.startswith(s) for s in STATE_READERS):
                faults.append("%s (include game/flow/GameState.h instead)" % where)
            if is_header(f) and inc.startswith(SCREENS) and any(f.startswith(s) for s in NO_SCREENS_IN_HEADERS):
                faults.append("%s (call screens from a .cpp file)" % where)
            mine, theirs = owner(modules, f), owner(modules, inc)
            if mine and theirs and mine != theirs:
                me, other = modules[mine][0], modules[theirs][0]
                if other not in closures[me]:
                    faults.append("%s (module %s does not declare %s in DEPS)" % (where, me, other))
    return faults


def self_test():
    """Builds a small tree with one fault of each kind and expects each to be reported."""
    tree = {
        "engine/core/CMakeLists.txt": "parking_module(engine_core)\n",
        "engine/core/A.h": '#include "engine/core/B.h"\n',
        "engine/core/B.h": '#include "engine/core/A.h"\n#include "game/flow/GameState.h"\n',
        "game/flow/CMakeLists.txt": "parking_module(game_flow DEPS engine_core)\n",
        "game/flow/GameState.h": "",
        "game/flow/GameController.h": '#include "game/flow/GameState.h"\n',
        "game/parking/CMakeLists.txt": "parking_module(game_parking DEPS engine_core)\n",
        "game/parking/Car.h": '#include "game/flow/GameController.h"\n#include "ui/screens/WinUI.h"\n',
        "game/parking/Car.cpp": '#include "game/parking/Car.h"\n#include "game/level/tools/Solver.h"\n',
        "game/level/tools/Solver.h": "",
        "ui/core/Panel.h": '#include "game/flow/GameState.h"\n',
        "ui/screens/WinUI.h": "",
        "apps/levels/Tool.cpp": '#include "game/level/tools/Solver.h"\n',
    }
    expected = [
        "include cycle: engine/core/A.h -> engine/core/B.h -> engine/core/A.h",
        "engine/core/B.h:2: includes game/flow/GameState.h (engine/ may not include game/)",
        "engine/core/B.h:2: includes game/flow/GameState.h (module engine_core does not declare game_flow in DEPS)",
        "game/parking/Car.h:1: includes game/flow/GameController.h (include game/flow/GameState.h instead)",
        "game/parking/Car.h:2: includes ui/screens/WinUI.h (call screens from a .cpp file)",
        "game/parking/Car.h:1: includes game/flow/GameController.h (module game_parking does not declare game_flow in DEPS)",
        "game/parking/Car.cpp:2: includes game/level/tools/Solver.h (only game/level/tools/, apps/levels/, bench/, tests/ may include game/level/tools/)",
        "ui/core/Panel.h:1: includes game/flow/GameState.h (ui/core/ may not include game/)",
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        faults = check(root)
    missing = [e for e in expected if e not in faults]
    extra = [f for f in faults if f not in expected]
    for m in missing:
        print("not reported: " + m)
    for e in extra:
        print("reported wrongly: " + e)
    if missing or extra:
        return 1
    print("include check self-test: %d faults found as expected" % len(expected))
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f)
    if faults:
        print("%d include rule(s) broken; the rules are in docs/architecture.md" % len(faults))
        return 1
    print("include rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
