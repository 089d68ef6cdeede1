#!/usr/bin/env python3
"""Groups the allocation stacks a bench prints with BENCH_WHERE_ALLOC=1 and names their frames.

    BENCH_WHERE_ALLOC=1 build/test/bench/bench_heaviest_scene 2>stacks.txt
    bench/where_alloc.py build/test/bench/bench_heaviest_scene stacks.txt [--top 15]

Prints each distinct call stack once, most frequent first, with its count and the function and
source line of every frame (through addr2line; the bench's own frames only).
"""

import argparse
import collections
import re
import subprocess
import sys

FRAME = re.compile(r"^(?P<file>[^(\s]+)\((?P<sym>[^)+]*)\+?(?P<off>0x[0-9a-f]+)?\)\[(?P<addr>0x[0-9a-f]+)\]")


def read_stacks(path, binary_name):
    stacks, current = [], None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("--- allocation"):
                if current:
                    stacks.append(tuple(current))
                current = []
                continue
            if current is None:
                continue
            m = FRAME.match(line)
            if not m:
                continue
            if m.group("sym") in ("_Znwm", "_Znam", "_ZnwmSt11align_val_t") or "AllocationCounter" in line:
                continue
            if binary_name in m.group("file") and not m.group("sym") and m.group("off"):
                current.append(m.group("off"))
            else:
                current.append(line.split("[")[0])
    if current:
        stacks.append(tuple(current))
    return stacks


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("stacks")
    ap.add_argument("--top", type=int, default=15)
    args = ap.parse_args()
    name = args.binary.rsplit("/", 1)[-1]
    stacks = read_stacks(args.stacks, name)
    counts = collections.Counter(stacks)
    offsets = sorted({f for s in counts for f in s if f.startswith("0x")})
    names = {}
    for off in offsets:
        # -i: the functions inlined at that address too, innermost first.
        out = subprocess.run(["addr2line", "-f", "-C", "-i", "-e", args.binary, off], capture_output=True, text=True).stdout
        lines = out.splitlines()
        parts = []
        for i in range(0, len(lines) - 1, 2):
            fn, where = lines[i], "/".join(lines[i + 1].rsplit("/", 2)[-2:])
            parts.append(f"{fn[:100]}  [{where}]")
        names[off] = "\n      ".join(parts) if parts else off
    print(f"{len(stacks)} allocations, {len(counts)} distinct stacks")
    for stack, n in counts.most_common(args.top):
        print(f"\n{n} x")
        for f in stack:
            print("   ", names.get(f, f))
    return 0


if __name__ == "__main__":
    sys.exit(main())
