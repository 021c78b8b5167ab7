#!/usr/bin/env bash
# Sets our per-character ruby over 1,000,000 characters (the ruby panel's
# story scope, in its "AddRuby" sequence) beside pinyin-pro's default
# pinyin() call on the same text, and prints both rates and their ratio. Not
# part of CI: it installs pinyin-pro from npm into a temporary folder.
#
#   bash bench/annotation/ruby-peer-pinyin-pro.sh [path/to/ruby_bench]
#
# Build the benchmark first in Release, for example:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DBM_TESTS=OFF
#   cmake --build build/rel --target ruby_bench
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$here/build/rel/bench/annotation/ruby_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --silent --no-audit --no-fund --prefix "$work" pinyin-pro@3 >/dev/null

BM_RUBY_TEXT_FILE="$work/text.txt" "$bench" --benchmark_format=json --benchmark_out="$work/ours.json" >/dev/null

cat >"$work/peer.mjs" <<'JS'
import { readFileSync } from "node:fs";
import { pinyin } from "pinyin-pro";

const text = readFileSync(process.argv[2], "utf8");
const characters = [...text].length;
// Processor time (user and system, in microseconds) as ours is, so that other
// work on a busy machine does not count; it includes the collector's threads.
const cpu = () => { const u = process.cpuUsage(); return u.user + u.system; };
// Warm up, then the best of five runs.
let sink = pinyin(text.slice(0, 10000)).length;
let best = Infinity;
for (let i = 0; i < 5; ++i) {
  const t0 = cpu();
  sink += pinyin(text).length;
  best = Math.min(best, cpu() - t0);
}
console.log(characters / (best / 1e6), sink > 0 ? "" : "!");
JS

read -r ours group removal < <(python3 - "$work/ours.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
print(b["per_character_chars_per_s"], b["group_chars_per_s"], b["removal_chars_per_s"])
PY
)
peer=$(cd "$work" && node peer.mjs "$work/text.txt" | awk '{print $1}')
python3 - "$ours" "$group" "$removal" "$peer" <<'PY'
import sys
ours, group, removal, peer = map(float, sys.argv[1:])
print(f"per-character ruby  {ours/1e6:8.3f} M chars/s")
print(f"group ruby          {group/1e6:8.3f} M chars/s")
print(f"removal             {removal/1e6:8.3f} M chars/s")
print(f"pinyin-pro pinyin() {peer/1e6:8.3f} M chars/s")
print(f"per-character / pinyin-pro: {ours/peer:.2f}")
PY
