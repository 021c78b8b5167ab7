#!/usr/bin/env bash
# Sets our Voronoi cells beside d3-delaunay's clipped Voronoi cells of the
# same points, at 10^3 to 10^6 points, and prints the ratios: time (steady
# state, no forced collections) and peak memory at 10^6 points. Not part of
# CI: it installs d3-delaunay from npm into a temporary folder.
#
#   bash bench/drawing/voronoi-peer-d3.sh [path/to/drawing_geometry_bench]
#
# Build the benchmark first in Release, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBM_TESTS=OFF
#   cmake --build build/rel --target drawing_geometry_bench
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$here/build/rel/bench/drawing/drawing_geometry_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-audit --no-fund --prefix "$work" d3-delaunay@6 >/dev/null

# Our side: the points are written for d3 as the benchmark draws them.
BM_VORONOI_POINTS_DIR="$work" "$bench" --benchmark_filter='BM_VoronoiCells/' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$work/ours.json" >/dev/null
"$bench" --benchmark_filter='BM_VoronoiPeakMemory' --benchmark_format=json \
  --benchmark_out="$work/ours-memory.json" >/dev/null

cat >"$work/d3.mjs" <<'EOF'
import { readFileSync } from "node:fs";
import { Delaunay } from "d3-delaunay";

const [file, mode] = process.argv.slice(2);
const numbers = readFileSync(file, "utf8").trim().split(/\s+/).map(Number);
const coords = Float64Array.from(numbers);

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
  // Steady state: warm up for a second, then the median of the runs of the
  // next two seconds (at least five).
  let sink = 0;
  for (const start = performance.now(); performance.now() - start < 1000;) sink += cells();
  const times = [];
  for (const start = performance.now(); times.length < 5 || performance.now() - start < 2000;) {
    const t0 = performance.now();
    sink += cells();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  console.log(times[Math.floor(times.length / 2)], sink > 0 ? "" : "!");
}
EOF

echo "points    ours ms     d3 ms   ours/d3"
for n in 1000 10000 100000 1000000; do
  ours=$(python3 - "$work/ours.json" "$n" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == f"BM_VoronoiCells/{sys.argv[2]}_median":
        print(b["real_time"])
PY
)
  d3=$(cd "$work" && node d3.mjs "$work/points-$n.txt" time | awk '{print $1}')
  python3 -c "print(f'{$n:>7} {$ours:>10.2f} {$d3:>9.2f} {$ours/$d3:>9.2f}')"
done

ours_mb=$(python3 - "$work/ours-memory.json" <<'PY'
import json, sys
print(json.load(open(sys.argv[1]))["benchmarks"][0]["peak_MB"])
PY
)
d3_mb=$(cd "$work" && node d3.mjs "$work/points-1000000.txt" memory)
python3 -c "print(f'peak memory at 10^6 points: ours {$ours_mb:.0f} MB, d3 {$d3_mb:.0f} MB, ours/d3 {$ours_mb/$d3_mb:.2f}')"
