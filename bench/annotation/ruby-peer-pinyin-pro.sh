#!/usr/bin/env bash
# Per-character ruby as a user gets it beside pinyin-pro's default pinyin()
# call, on the same text: 1,000,000 ideographs, a paragraph every 50.
#
# Our side is ruby_bench: in a fresh process each time, the ruby panel shown,
# the story scope, the per-character button pressed once (its first press,
# memory taken fresh from the system, through the panel's own sequence). The
# peer's side is pinyin(text) in a Node process, warmed up, the median of
# three runs. Both sides are processor time (user and system). Fifteen rounds,
# the peer then ours in each, so that a machine whose speed drifts weighs on
# both sides of a round alike; the script prints the medians and the ratio of
# each round (above 1: ours is faster). Not part of CI: it installs
# pinyin-pro from npm into a temporary folder.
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
// Warm up, then the median of three runs over the whole text.
let sink = pinyin(text.slice(0, 10000)).length;
const runs = [];
for (let i = 0; i < 3; ++i) {
  const t0 = cpu();
  sink += pinyin(text).length;
  runs.push((cpu() - t0) / 1e6);
}
runs.sort((a, b) => a - b);
console.log(runs[1], sink > 0 ? "" : "!");
JS

# Fifteen rounds, each the peer's figure then ours, so that both sides of a
# round meet the machine in the same state: the ratio is taken per round.
peers=()
for i in $(seq 15); do
  peer=$(cd "$work" && node peer.mjs "$work/text.txt" | awk '{print $1}')
  peers+=("$peer")
  BM_RUBY_PEER_SECONDS="$peer" "$bench" --benchmark_filter=BM_RubyPanelPress --benchmark_format=json --benchmark_out="$work/ours$i.json" >/dev/null
done

python3 - "$work" "${peers[@]}" <<'PY'
import json, statistics, sys
work, peers = sys.argv[1], [float(p) for p in sys.argv[2:]]
runs = [json.load(open(f"{work}/ours{i}.json"))["benchmarks"][0] for i in range(1, len(peers) + 1)]
def median(key):
    return statistics.median(r[key] for r in runs)
first, second = median("first_press_cpu_s"), median("second_press_cpu_s")
ratios = sorted(p / r["first_press_cpu_s"] for p, r in zip(peers, runs))
print(f"pinyin-pro pinyin(text), warm  {statistics.median(peers):7.3f} s")
print(f"ruby panel, first press        {first:7.3f} s   (wall {median('first_press_wall_s'):.3f} s, "
      f"system {median('first_press_system_s'):.3f} s, {median('first_press_minor_faults'):.0f} minor faults)")
print(f"ruby panel, second press       {second:7.3f} s   (wall {median('second_press_wall_s'):.3f} s)")
print(f"group ruby press               {median('group_press_cpu_s'):7.3f} s")
print(f"removal press (per-character)  {median('char_removal_press_cpu_s'):7.3f} s")
print(f"removal press                  {median('removal_press_cpu_s'):7.3f} s")
print(f"pinyin-pro / first press, per round: median {statistics.median(ratios):.2f} "
      f"(lowest {ratios[0]:.2f}, highest {ratios[-1]:.2f})")
print(f"pinyin-pro / second press (medians): {statistics.median(peers) / second:.2f}")
print(f"second press / first press, per round: median "
      f"{statistics.median(r['second_press_cpu_s'] / r['first_press_cpu_s'] for r in runs):.2f}")
PY
