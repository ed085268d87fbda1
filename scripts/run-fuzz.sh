#!/usr/bin/env bash
# Runs every fuzz target in a folder for a bounded time each, from the seed corpus in fuzz/corpus/<target>.
set -euo pipefail
dir="$1"; seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
targets=("$dir"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets built"; exit 0; fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  work="$dir/corpus/$name"; mkdir -p "$work"
  seeds="$root/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" >"$dir/$name.log" 2>&1 \
    || { tail -n 40 "$dir/$name.log"; echo "fuzz: $name failed"; exit 1; }
  grep -E '^(#[0-9]+\s+DONE|Done)' "$dir/$name.log" | tail -n 1 || true
done
