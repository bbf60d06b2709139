#!/usr/bin/env bash
# `sentrix-cli track` whose report goes to a disk that is full: the report can
# be created (the check before the run passes), writing it fails at the end.
# The partial report must be gone, the run kept (stored for `after`), and the
# exit code 1; `after` then finishes it under another name. The full disk is a tmpfs of one page, filled; mounting it
# takes root, so elsewhere the test is skipped and says why.
#   full_disk_test.sh BIN_DIR
set -uo pipefail
bin=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
tiny=$scratch/tiny
mkdir -p "$tiny" "$scratch/watched"
cleanup() {
  umount "$tiny" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=4k tmpfs "$tiny" 2>/dev/null; then
  echo "SKIPPED: mounting a tiny tmpfs as a full disk needs root"
  exit 77
fi
head -c 4096 /dev/zero >"$tiny/filler" 2>/dev/null
win() { echo "Z:${1//\//\\}"; }

"$root/scripts/wine-run" "$bin/sentrix-cli.exe" track --no-ini --ignore HKEY_USERS \
  --watch "$(win "$scratch/watched")" --report "$(win "$tiny/report.rpt")" \
  -- "$(win "$bin/sample_installer.exe")" --dir "$(win "$scratch/watched")" \
  >"$scratch/out" 2>"$scratch/err"
status=$?

fail=0
[ "$status" -eq 1 ] || { echo "FAIL: exit code $status, expected 1"; fail=1; }
grep -qF "$(win "$tiny/report.rpt"): Disk full" "$scratch/err" ||
  { echo "FAIL: no 'Disk full' naming the report"; fail=1; }
grep -qF "the run is stored; 'sentrix-cli after --report FILE'" "$scratch/err" ||
  { echo "FAIL: no word of the stored run"; fail=1; }
[ ! -e "$tiny/report.rpt" ] || { echo "FAIL: a partial report was left"; fail=1; }
[ ! -s "$scratch/out" ] || { echo "FAIL: a report name was printed"; fail=1; }
for work in 'Sentrx$$.$$1' 'REG$$$$$.$$1'; do
  [ -e "$bin/$work" ] || { echo "FAIL: work file $work not kept"; fail=1; }
done

"$root/scripts/wine-run" "$bin/sentrix-cli.exe" after --report "$(win "$scratch/final.rpt")" \
  >"$scratch/out" 2>>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: after exited $status"; fail=1; }
[ -s "$scratch/final.rpt" ] || { echo "FAIL: after wrote no report"; fail=1; }
for work in 'Sentrx$$.$$1' 'Sentrx$$.$$2' 'REG$$$$$.$$1' 'REG$$$$$.$$2'; do
  [ ! -e "$bin/$work" ] || { echo "FAIL: work file $work left after the report"; fail=1; rm -f "$bin/$work"; }
done
[ $fail -eq 0 ] || cat "$scratch/err"
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
