// Search benchmark, PathFinding.js's side of the comparison that bench/search_bench.py drives:
// reads each grid's mask (n² bytes, cell (i, j) at i·n + j, nonzero where blocked; node
// x = j, y = i), runs each finder that matches one of our methods with 4 and 8 neighbours
// from node (0, 0) to node (n − 1, n − 1), and prints one line a case:
//
//   grid=NAME neighbours=K method=M ms=A length=L
//
// A is the median time of findPath alone over R runs. A finder marks the nodes it visits, so
// every run searches a fresh grid.clone(), made before its timing, as the grid itself is built
// before any; with node --expose-gc the garbage of the runs before is collected then too, so
// that no collection of it falls into a timing. L is PF.Util.pathLength of the path (its cells, diagonal steps √2), "-" for none.
//
// Usage: node search_peer.js PEER_FOLDER [--repeats R] NAME=MASK ...    (default 3)
// PEER_FOLDER holds node_modules/pathfinding, installed there by search_bench.py.

'use strict';

const fs = require('fs');
const path = require('path');

function usage() {
    process.stderr.write('usage: node search_peer.js PEER_FOLDER [--repeats R] NAME=MASK ...\n');
    process.exit(2);
}

const args = process.argv.slice(2);
if (args.length < 2) usage();
const PF = require(path.resolve(args[0], 'node_modules', 'pathfinding'));
let repeats = 3;
const grids = [];
for (let k = 1; k < args.length; ++k) {
    const eq = args[k].indexOf('=');
    if (args[k] === '--repeats' && k + 1 < args.length) {
        repeats = parseInt(args[++k], 10);
    } else if (eq > 0) {
        grids.push([args[k].slice(0, eq), args[k].slice(eq + 1)]);
    } else {
        usage();
    }
}
if (grids.length === 0 || !(repeats >= 1)) usage();

// Our methods and the finders that do the same; A*, greedy and the jump points take the
// estimate ours take by default: Manhattan with 4 neighbours, octile with 8.
function finders(neighbours) {
    const diagonalMovement = neighbours === 8 ? PF.DiagonalMovement.OnlyWhenNoObstacles
                                              : PF.DiagonalMovement.Never;
    const heuristic = neighbours === 8 ? PF.Heuristic.octile : PF.Heuristic.manhattan;
    return [
        ['bfs', new PF.BreadthFirstFinder({diagonalMovement})],
        ['dijkstra', new PF.DijkstraFinder({diagonalMovement})],
        ['astar', new PF.AStarFinder({diagonalMovement, heuristic})],
        ['greedy', new PF.BestFirstFinder({diagonalMovement, heuristic})],
        ['jps', PF.JumpPointFinder({diagonalMovement, heuristic})],
    ];
}

function median(values) {
    const sorted = values.slice().sort((a, b) => a - b);
    return sorted[(sorted.length - 1) >> 1];
}

for (const [name, file] of grids) {
    const mask = fs.readFileSync(file);
    const n = Math.round(Math.sqrt(mask.length));
    if (n * n !== mask.length || n === 0) {
        process.stderr.write(`search_peer: ${file} is no square mask of bytes\n`);
        process.exit(1);
    }
    const grid = new PF.Grid(n, n);
    for (let i = 0; i < n; ++i) {
        for (let j = 0; j < n; ++j) {
            if (mask[i * n + j]) grid.setWalkableAt(j, i, false);
        }
    }
    for (const neighbours of [4, 8]) {
        for (const [method, finder] of finders(neighbours)) {
            const times = [];
            let found = [];
            for (let r = 0; r < repeats; ++r) {
                const fresh = grid.clone();
                if (global.gc) global.gc();
                const t0 = process.hrtime.bigint();
                found = finder.findPath(0, 0, n - 1, n - 1, fresh);
                times.push(Number(process.hrtime.bigint() - t0) / 1e6);
            }
            const length = found.length > 0 ? PF.Util.pathLength(found).toFixed(3) : '-';
            process.stdout.write(`grid=${name} neighbours=${neighbours} method=${method} ` +
                                 `ms=${median(times).toFixed(4)} length=${length}\n`);
        }
    }
}
