#!/usr/bin/python3
"""Our search methods against PathFinding.js 0.4.18, side by side on the same 1024² grids.

Installs PathFinding.js from the npm registry into BUILD/bench/peer when it is not there (a
peer measured against, never a dependency of the project), writes three grids as byte masks
into BUILD/bench/search_grids, then alternates rounds of our bench (BUILD/bench/search_bench)
and the peer's (bench/search_peer.js on Node), each round running every case once, the two
sides in turn taking the lead. Prints one line a case, with the medians over the rounds:

  grid=random1024 neighbours=8 method=astar ours_ms=A peer_ms=B ours_length=L1 peer_length=L2 ours_expanded=E

The peer has no Theta*: its fields are "-" on theta's lines. The targets (each shared method
at least 30 times faster than the peer, our optimal methods' paths never longer) are
summarised on stderr.

Usage: /usr/bin/python3 bench/search_bench.py [--build build] [--rounds 5] [--repeats 5]
       [--peer-repeats 3]
"""

import argparse
import collections
import os
import random
import statistics
import subprocess
import sys

PEER_PACKAGE = "pathfinding@0.4.18"
SIDE = 1024
GRIDS = ("random1024", "maze1024", "open1024")
OPTIMAL = ("dijkstra", "astar", "jps")  # bfs minimises steps, not length
TARGET_RATIO = 30.0


def write_atomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def corners_joined(mask, n):
    """Whether a path of edge steps joins cell (0, 0) to (n - 1, n - 1): then one of 8 does too."""
    goal = n * n - 1
    seen = bytearray(mask)  # blocked or reached
    seen[0] = 1
    frontier = [0]
    while frontier:
        following = []
        for c in frontier:
            if c == goal:
                return True
            i, j = divmod(c, n)
            for d, ok in ((-n, i > 0), (n, i < n - 1), (-1, j > 0), (1, j < n - 1)):
                if ok and not seen[c + d]:
                    seen[c + d] = 1
                    following.append(c + d)
        frontier = following
    return False


def random_grid(n):
    """A fifth of the cells blocked, the corners cleared; the first seed whose corners join."""
    for seed in range(1, 100):
        rng = random.Random(seed)
        mask = bytearray(1 if rng.random() < 0.2 else 0 for _ in range(n * n))
        mask[0] = mask[n * n - 1] = 0
        if corners_joined(mask, n):
            return bytes(mask)
    raise RuntimeError("no seed joins the corners")


def maze_grid(n, seed=1):
    """A recursive backtracker's maze on the (n/2)² lattice of cells (2a, 2b), walls one cell
    thick. The lattice leaves the last row and column walled: the goal's corner is opened with
    the one cell that joins it to the lattice's last cell."""
    m = n // 2
    mask = bytearray([1]) * (n * n)
    rng = random.Random(seed)
    visited = bytearray(m * m)
    visited[0] = 1
    mask[0] = 0
    stack = [(0, 0)]
    while stack:
        a, b = stack[-1]
        options = [(a + da, b + db) for da, db in ((-1, 0), (1, 0), (0, -1), (0, 1))
                   if 0 <= a + da < m and 0 <= b + db < m and not visited[(a + da) * m + b + db]]
        if not options:
            stack.pop()
            continue
        na, nb = rng.choice(options)
        visited[na * m + nb] = 1
        mask[(2 * na) * n + 2 * nb] = 0
        mask[(a + na) * n + b + nb] = 0  # the wall between, at the sum of the two halves
        stack.append((na, nb))
    mask[(n - 2) * n + n - 1] = 0
    mask[n * n - 1] = 0
    return bytes(mask)


def write_grids(folder):
    os.makedirs(folder, exist_ok=True)
    makers = {"random1024": random_grid, "maze1024": maze_grid,
              "open1024": lambda n: bytes(n * n)}
    paths = {}
    for name in GRIDS:
        paths[name] = os.path.join(folder, name + ".mask")
        write_atomically(paths[name], makers[name](SIDE))
    return paths


def install_peer(folder):
    marker = os.path.join(folder, "node_modules", "pathfinding", "package.json")
    if os.path.exists(marker):
        return
    os.makedirs(folder, exist_ok=True)
    print(f"installing {PEER_PACKAGE} into {folder}", file=sys.stderr)
    subprocess.run(["npm", "install", "--prefix", folder, "--no-save", "--no-audit", "--no-fund",
                    PEER_PACKAGE], check=True, stdout=sys.stderr)


def parse(output):
    """The lines of one run, as {(grid, neighbours, method): {field: value}}."""
    cases = {}
    for line in output.splitlines():
        fields = dict(part.split("=", 1) for part in line.split())
        cases[(fields["grid"], int(fields["neighbours"]), fields["method"])] = fields
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--repeats", type=int, default=5, help="our runs a case a round, at least")
    parser.add_argument("--peer-repeats", type=int, default=3, help="the peer's runs a case a round")
    args = parser.parse_args()

    here = os.path.dirname(os.path.abspath(__file__))
    ours = os.path.join(args.build, "bench", "search_bench")
    peer_folder = os.path.join(args.build, "bench", "peer")
    install_peer(peer_folder)
    paths = write_grids(os.path.join(args.build, "bench", "search_grids"))
    grid_args = [f"{name}={paths[name]}" for name in GRIDS]
    commands = {
        "ours": [ours, "--repeats", str(args.repeats)] + grid_args,
        "peer": ["node", "--expose-gc", os.path.join(here, "search_peer.js"), peer_folder,
                 "--repeats", str(args.peer_repeats)] + grid_args,
    }

    times = collections.defaultdict(list)  # (side, case) -> ms of each round
    last = {}  # side -> the last round's lines
    for r in range(args.rounds):
        for side in (("ours", "peer") if r % 2 == 0 else ("peer", "ours")):
            print(f"round {r + 1}/{args.rounds}: {side}", file=sys.stderr)
            run = subprocess.run(commands[side], check=True, capture_output=True, text=True)
            last[side] = parse(run.stdout)
            for case, fields in last[side].items():
                times[(side, case)].append(float(fields["ms"]))

    missed = []
    for case, fields in last["ours"].items():
        grid, neighbours, method = case
        ours_ms = statistics.median(times[("ours", case)])
        peer = last["peer"].get(case)
        peer_ms = statistics.median(times[("peer", case)]) if peer else None
        print(f"grid={grid} neighbours={neighbours} method={method} ours_ms={ours_ms:.3f} "
              f"peer_ms={f'{peer_ms:.3f}' if peer else '-'} ours_length={fields['length']} "
              f"peer_length={peer['length'] if peer else '-'} ours_expanded={fields['expanded']}")
        if not peer:
            continue
        if peer_ms < TARGET_RATIO * ours_ms:
            missed.append(f"{grid} {neighbours} {method}: {peer_ms / ours_ms:.1f}x faster")
        if method in OPTIMAL and (fields["length"] == "-" or (
                peer["length"] != "-" and float(fields["length"]) > float(peer["length"]) + 5e-4)):
            missed.append(f"{grid} {neighbours} {method}: ours {fields['length']} cells, "
                          f"peer {peer['length']}")
    print("targets met" if not missed else "targets missed:\n  " + "\n  ".join(missed),
          file=sys.stderr)


if __name__ == "__main__":
    main()
