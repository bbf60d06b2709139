#!/usr/bin/env bash
# Ctrl+C while `sentrix-cli track` waits for the installer: exit code 3, no
# report, no work files left. Wine turns a SIGINT into the console's Ctrl+C.
#   ctrl_c_test.sh BIN_DIR
set -euo pipefail
bin=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
# The installer waits for this file, so the Ctrl+C always finds it running;
# it is made on the way out, to let a copy that outlived the run end.
release="$scratch/release"
trap 'touch "$release"; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/watched"
win() { echo "Z:${1//\//\\}"; }

"$root/scripts/wine-run" "$bin/sentrix-cli.exe" track --no-ini --watch "$(win "$scratch/watched")" \
  --report "$(win "$scratch/report.rpt")" -- "$(win "$bin/sample_installer.exe")" --wait-until "$(win "$release")" \
  >"$scratch/out" 2>"$scratch/err" &
runner=$!

for _ in $(seq 600); do
  grep -q "Installation in progress." "$scratch/err" 2>/dev/null && break
  sleep 0.1
done
grep -q "Installation in progress." "$scratch/err" || { echo "FAIL: the installer never started"; cat "$scratch/err"; exit 1; }
pkill -INT -f "sentrix-cli.exe track .*$(basename "$scratch")" 

status=0
wait "$runner" || status=$?
fail=0
[ "$status" -eq 3 ] || { echo "FAIL: exit code $status, expected 3"; fail=1; }
[ ! -e "$scratch/report.rpt" ] || { echo "FAIL: a report was written"; fail=1; }
grep -q "sentrix-cli: aborted, no report written" "$scratch/err" || { echo "FAIL: no word of the abort on standard error"; cat "$scratch/err"; fail=1; }
[ ! -s "$scratch/out" ] || { echo "FAIL: standard output not empty: $(cat "$scratch/out")"; fail=1; }
for work in 'Sentrx$$.$$1' 'REG$$$$$.$$1'; do
  [ ! -e "$bin/$work" ] || { echo "FAIL: work file $work left behind"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
