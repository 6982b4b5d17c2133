#!/usr/bin/env bash
# Runs each fuzz target of build-fuzz/ for a fixed number of inputs, starting from a seed
# corpus of the real files, and prints its figures. A finding stops the run with the input
# saved under build-fuzz/findings/.
#   tools/fuzz.sh [RUNS] [TARGET...]     RUNS defaults to 1000000; TARGETs to all five
# FUZZ_JOBS=N shares each target's runs among N processes over one corpus (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(prefs_file remote_config input_script assets stored_progress)
build=build-fuzz
corpus=$build/corpus
findings=$build/findings
mkdir -p "$findings"

# Seeds: progress files written in the real format, the game's assets, and example remote
# settings and pointer scripts. The corpus folders keep what the fuzzer adds between runs.
seed() {
  local target=$1
  mkdir -p "$corpus/$target"
  case $target in
    prefs_file | stored_progress)
      local n=0
      for values in "levelIndex=int:0 money=int:0" \
                    "levelIndex=int:4 money=int:1250 posPlayerX=float:212.5 posPlayerY=float:-20.25" \
                    "audio=int:1 music=int:0 interstitialtime=float:60 SkinList=string:[0,2,5] skin_name=string:default" \
                    "SkinList=string:[0,3] SkinIndex=int:3 SwordList=string:[] SwordIndex=int:2 TrailList=string:[0,1,7] TrailIndex=int:7" \
                    "Room1_Clickers=string:[0,14,7] Room1_Items=string:[13,3] money=int:3000000000"; do
        n=$((n + 1))
        rm -rf "$build/seed-prefs"
        # shellcheck disable=SC2086
        python3 tools/set_prefs.py "$build/seed-prefs" $values >/dev/null
        cp "$build/seed-prefs/prefs.json" "$corpus/$target/seed-$n.json"
      done
      rm -rf "$build/seed-prefs" ;;
    assets)
      find assets -name '*.json' -exec cp {} "$corpus/$target/" \; ;;
    *)
      cp fuzz/seeds/"$target"/* "$corpus/$target/" ;;
  esac
}

for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$target
  [[ -x $binary ]] || { echo "fuzz.sh: $binary is not built (make fuzz builds it)" >&2; exit 2; }
  seed "$target"
  jobs=${FUZZ_JOBS:-1}
  echo "== fuzz_$target: $runs runs in $jobs process(es)"
  pids=()
  for ((j = 0; j < jobs; j++)); do
    "$binary" -runs=$(((runs + jobs - 1) / jobs)) -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$corpus/$target" >"$build/fuzz_$target.$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  for ((j = 0; j < jobs; j++)); do
    log=$build/fuzz_$target.$j.log
    if [[ $failed -ne 0 ]] && ! grep -q '^Done' "$log"; then tail -n 40 "$log"; fi
    grep -E '^Done|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added' "$log"
  done
  if [[ $failed -ne 0 ]]; then
    echo "fuzz.sh: fuzz_$target found a fault; the input is in $findings/" >&2
    exit 1
  fi
done
