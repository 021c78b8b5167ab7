#!/usr/bin/env bash
# Per-character ruby as a user gets it beside pinyin-pro's default pinyin()
# call, on the same text: 1,000,000 ideographs, a paragraph every 50.
#
# Our side is ruby_bench: in a fresh process each time, the ruby panel shown,
# the story scope, the per-character button pressed once (its first press,
# memory taken fresh from the system, through the panel's own sequence). The
# peer's side is pinyin(text) in one Node process, warmed up. Both sides are
# processor time (user and system) and the median of five runs; the script
# prints both and their ratio (above 1: ours is faster). Not part of CI: it
# installs pinyin-pro from npm into a temporary folder.
#
#   bash bench/annotation/ruby-peer-pinyin-pro.sh [path/to/ruby_bench]
#
# Build the benchmark first in Release, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBM_BENCH=ON
#   cmake --build build/rel --target ruby_bench
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$here/build/rel/bench/annotation/ruby_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-audit --no-fund --prefix "$work" pinyin-pro@3 >/dev/null

# One run of ours first, for the text (it writes the story's text there).
BM_RUBY_TEXT_FILE="$work/text.txt" "$bench" --benchmark_filter=BM_RubyPanelPress >/dev/null

cat >"$work/peer.mjs" <<'JS'
import { readFileSync } from "node:fs";
import { pinyin } from "pinyin-pro";

const text = readFileSync(process.argv[2], "utf8");
// Processor time (user and system, in microseconds) as ours is, so that other
// work on a busy machine does not count; it includes the collector's threads.
const cpu = () => { const u = process.cpuUsage(); return u.user + u.system; };
// Warm up, then the median of five runs over the whole text.
let sink = pinyin(text.slice(0, 10000)).length;
const runs = [];
for (let i = 0; i < 5; ++i) {
  const t0 = cpu();
  sink += pinyin(text).length;
  runs.push((cpu() - t0) / 1e6);
}
runs.sort((a, b) => a - b);
console.log(runs[2], sink > 0 ? "" : "!");
JS
peer=$(cd "$work" && node peer.mjs "$work/text.txt" | awk '{print $1}')

for i in 1 2 3 4 5; do
  BM_RUBY_PEER_SECONDS="$peer" "$bench" --benchmark_filter=BM_RubyPanelPress --benchmark_format=json --benchmark_out="$work/ours$i.json" >/dev/null
done

python3 - "$peer" "$work"/ours?.json <<'PY'
import json, statistics, sys
peer = float(sys.argv[1])
runs = [json.load(open(f))["benchmarks"][0] for f in sys.argv[2:]]
def median(key):
    return statistics.median(r[key] for r in runs)
first, second = median("first_press_cpu_s"), median("second_press_cpu_s")
print(f"pinyin-pro pinyin(text), warm  {peer:7.3f} s")
print(f"ruby panel, first press        {first:7.3f} s   (wall {median('first_press_wall_s'):.3f} s)")
print(f"ruby panel, second press       {second:7.3f} s   (wall {median('second_press_wall_s'):.3f} s)")
print(f"group ruby press               {median('group_press_cpu_s'):7.3f} s")
print(f"removal press                  {median('removal_press_cpu_s'):7.3f} s")
print(f"pinyin-pro / first press: {peer / first:.2f}   pinyin-pro / second press: {peer / second:.2f}")
PY
