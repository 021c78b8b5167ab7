#!/usr/bin/env bash
# Sets our Voronoi cells beside d3-delaunay's clipped Voronoi cells of the
# same points, at 10^3 to 10^6 points, and prints the ratios.
#
# Like with like: both sides take the same points in the same form, x and y
# as little-endian doubles, which our benchmark writes as it draws them and
# d3 reads straight into the Float64Array it triangulates. Ours is the user's
# path: the generator the drawing dialog calls (random points drawn inside
# the outline, then a polygon per cell and per triangle); d3's is Delaunay,
# voronoi and the walk over cellPolygons. Each size runs in a fresh process
# on both sides, ours on the host's heap (as every benchmark is); times are
# steady-state medians, wall clock and CPU. Peak memory at 10^6 points is
# each process's maximum resident size, from a fresh process that computes
# one diagram. Not part of CI: it installs d3-delaunay from npm into a
# temporary folder.
#
#   bash bench/drawing/voronoi-peer-d3.sh [path/to/drawing_geometry_bench]
#
# Build the benchmark first in Release, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBM_BENCH=ON -DBM_TESTS=OFF
#   cmake --build build/rel --target drawing_geometry_bench
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$here/build/rel/bench/drawing/drawing_geometry_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-audit --no-fund --prefix "$work" d3-delaunay@6 >/dev/null

cat >"$work/d3.mjs" <<'EOF'
import { closeSync, fstatSync, openSync, readSync } from "node:fs";
import { Delaunay } from "d3-delaunay";

const [file, mode] = process.argv.slice(2);
// The points as our benchmark wrote them, read straight into the array.
const fd = openSync(file, "r");
const coords = new Float64Array(fstatSync(fd).size / 8);
const bytes = new Uint8Array(coords.buffer);
for (let at = 0; at < bytes.length;) at += readSync(fd, bytes, at, bytes.length - at, at);
closeSync(fd);

function cells() {
  const voronoi = new Delaunay(coords).voronoi([0, 0, 1000, 1000]);
  let corners = 0;
  for (const polygon of voronoi.cellPolygons()) corners += polygon.length;
  return corners;
}

if (mode === "memory") {
  cells();
  console.log(process.resourceUsage().maxRSS / 1024);
} else {
  // Steady state: warm up for a second, then the medians of the runs of the
  // next two seconds (at least five), wall clock and CPU in milliseconds.
  let sink = 0;
  for (const start = performance.now(); performance.now() - start < 1000;) sink += cells();
  const wall = [], cpu = [];
  for (const start = performance.now(); wall.length < 5 || performance.now() - start < 2000;) {
    const t0 = performance.now(), c0 = process.cpuUsage();
    sink += cells();
    const c = process.cpuUsage(c0);
    wall.push(performance.now() - t0);
    cpu.push((c.user + c.system) / 1000);
  }
  const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
  console.log(median(wall), median(cpu), sink > 0 ? "" : "!");
}
EOF

median() {  # benchmark json, field -> the median's value
  python3 - "$1" "$2" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].endswith("_median"):
        print(b[sys.argv[2]])
PY
}

uptime
echo "points   ours ms  d3 ms  ours/d3   ours cpu ms  d3 cpu ms  ours/d3 cpu"
for n in 1000 10000 100000 1000000; do
  BM_VORONOI_POINTS_DIR="$work" "$bench" --benchmark_filter="BM_VoronoiCellPolygons/$n\$" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$work/ours-$n.json" >/dev/null
  ours=$(median "$work/ours-$n.json" real_time)
  ours_cpu=$(median "$work/ours-$n.json" cpu_time)
  read -r d3 d3_cpu _ < <(cd "$work" && node d3.mjs "$work/points-$n.f64" time)
  python3 -c "print(f'{$n:>7} {$ours:>9.2f} {$d3:>7.2f} {$ours/$d3:>7.2f}   {$ours_cpu:>10.2f} {$d3_cpu:>10.2f} {$ours_cpu/$d3_cpu:>10.2f}')"
done

"$bench" --benchmark_filter='BM_VoronoiPeakMemory/1/' --benchmark_format=json \
  --benchmark_out="$work/ours-memory.json" >/dev/null
ours_mb=$(python3 - "$work/ours-memory.json" <<'PY'
import json, sys
print(json.load(open(sys.argv[1]))["benchmarks"][0]["peak_MB"])
PY
)
d3_mb=$(cd "$work" && node d3.mjs "$work/points-1000000.f64" memory)
python3 -c "print(f'peak memory at 10^6 points: ours {$ours_mb:.0f} MB, d3 {$d3_mb:.0f} MB, ours/d3 {$ours_mb/$d3_mb:.2f}')"
uptime
