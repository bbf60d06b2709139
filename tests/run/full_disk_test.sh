#!/usr/bin/env bash
# `sentrix-cli track` whose outputs go to a normal folder, all but one, which
# goes to a disk that is full: the checks before the run pass, writing that
# output fails at the end. For each kind of output (report, JSON, HTML, redo
# and undo files, capture): exit code 1, the message names that output's
# file and the option to give again, no output and no temporary is left
# anywhere, the file (or empty capture folder) of that name that was there
# before is unchanged, the run is stored, and `after` with the named option
# finishes it. The full disk is a tmpfs of one page, filled; mounting it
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
umount "$tiny"
win() { echo "Z:${1//\//\\}"; }
cli() { "$root/scripts/wine-run" "$bin/sentrix-cli.exe" "$@"; }

# option | name | what `after` is told to change
cases=(
  "--report|report.rpt|'sentrix-cli after --report FILE' writes its report"
  "--json|report.json|'sentrix-cli after --json FILE' finishes it with another file for --json"
  "--html|report.html|'sentrix-cli after --html FILE' finishes it with another file for --html"
  "--redo-reg|redo.reg|'sentrix-cli after --redo-reg FILE' finishes it with another file for --redo-reg"
  "--undo-reg|undo.reg|'sentrix-cli after --undo-reg FILE' finishes it with another file for --undo-reg"
  "--capture|capture|'sentrix-cli after --capture FOLDER' finishes it with another capture folder"
)

passed=0
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r option name hint <<<"$entry"
  out=$scratch/out
  rm -rf "$out" "$scratch/again" && mkdir -p "$out" "$scratch/again"
  mount -t tmpfs -o size=4k tmpfs "$tiny"
  # What was there before: an old file of that name, or an empty capture folder.
  if [ "$option" = --capture ]; then mkdir "$tiny/$name"; else printf 'old output' >"$tiny/$name"; fi
  head -c 4096 /dev/zero >"$tiny/filler" 2>/dev/null
  args=()
  for each in "--report|report.rpt" "--json|report.json" "--html|report.html" \
              "--redo-reg|redo.reg" "--undo-reg|undo.reg" "--capture|capture"; do
    IFS='|' read -r opt file <<<"$each"
    if [ "$opt" = "$option" ]; then args+=("$opt" "$(win "$tiny/$file")"); else args+=("$opt" "$(win "$out/$file")"); fi
  done

  cli track --no-ini --ignore HKEY_USERS --watch "$(win "$scratch/watched")" "${args[@]}" \
    -- "$(win "$bin/sample_installer.exe")" --dir "$(win "$scratch/watched")" \
    >"$scratch/stdout" 2>"$scratch/err"
  status=$?

  fail=0
  [ "$status" -eq 1 ] || { echo "FAIL $option: exit code $status, expected 1"; fail=1; }
  grep -qF "$(win "$tiny/$name"): Disk full" "$scratch/err" ||
    { echo "FAIL $option: no 'Disk full' naming $name"; fail=1; }
  grep -qF "the run is stored; $hint" "$scratch/err" ||
    { echo "FAIL $option: no hint $hint"; fail=1; }
  [ -z "$(ls -A "$out")" ] || { echo "FAIL $option: left in the output folder: $(ls -A "$out")"; fail=1; }
  [ "$(ls -A "$tiny" | sort | tr '\n' ' ')" = "$(printf '%s\n' filler "$name" | sort | tr '\n' ' ')" ] ||
    { echo "FAIL $option: on the full disk: $(ls -A "$tiny" | tr '\n' ' ')"; fail=1; }
  if [ "$option" = --capture ]; then
    [ -d "$tiny/$name" ] && [ -z "$(ls -A "$tiny/$name")" ] ||
      { echo "FAIL $option: the empty capture folder changed"; fail=1; }
  else
    [ "$(cat "$tiny/$name")" = "old output" ] || { echo "FAIL $option: the old $name changed"; fail=1; }
  fi
  [ ! -s "$scratch/stdout" ] || { echo "FAIL $option: a report name was printed"; fail=1; }
  umount "$tiny"

  # `after` with the named option: the report and that output are written.
  cli after "$option" "$(win "$scratch/again/$name")" >"$scratch/stdout" 2>>"$scratch/err"
  status=$?
  [ "$status" -eq 0 ] || { echo "FAIL $option: after exited $status"; fail=1; }
  [ -e "$scratch/again/$name" ] || { echo "FAIL $option: after did not write $name"; fail=1; }
  report=$out/report.rpt
  [ "$option" = --report ] && report=$scratch/again/report.rpt
  [ -s "$report" ] || { echo "FAIL $option: after wrote no report"; fail=1; }
  for work in 'Sentrx$$.$$1' 'Sentrx$$.$$2' 'REG$$$$$.$$1' 'REG$$$$$.$$2'; do
    [ ! -e "$bin/$work" ] || { echo "FAIL $option: work file $work left after the report"; fail=1; rm -f "$bin/$work"; }
  done
  if [ $fail -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); cat "$scratch/err"; fi
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
