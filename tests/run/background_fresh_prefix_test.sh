#!/usr/bin/env bash
# A whole `sentrix-cli track --quiet-look` of the sample installer in a fresh
# Wine prefix, its first program start in a new session (where Wine changes
# the most on its own): the report's main blocks hold the installer's own
# changes and nothing else; what Wine changed is set aside with reasons.
#   background_fresh_prefix_test.sh BIN_DIR
set -uo pipefail
bin=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
export WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
win() { echo "Z:${1//\//\\}"; }
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

"$root/scripts/make-wineprefix" "$WINEPREFIX" >/dev/null 2>&1
work=$scratch/work
mkdir -p "$work/Program"
args=(--dir "$(win "$work/Program")" --ini "$(win "$work/SAMPLE.INI")"
  --system-ini "$(win "$work/SYSTEM.INI")" --reg 'HKCU\Software\SentrixSample')
wine "$bin/sample_installer.exe" --prepare "${args[@]}" >/dev/null 2>&1
# A new session: the next program start is the first one, as after a restart.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1

report=$scratch/report.rpt
wine "$bin/sentrix-cli.exe" track --quiet-look 3 --watch "$(win "$work")" \
  --ini "$(win "$work/SAMPLE.INI")" --ini "$(win "$work/SYSTEM.INI")" \
  --report "$(win "$report")" -- "$(win "$bin/sample_installer.exe")" "${args[@]}" \
  >"$scratch/out" 2>"$scratch/err"
status=$?
check "track ends with a report (exit code $status)" [ $status -eq 0 ]

# The main blocks: from the first blank line (the header's end) to the
# set-aside block, with the scratch folder's name taken out.
main=$(tr -d '\r' <"$report" | awk 'NF == 0 && !started { started = 1 } started' |
  sed '/^BACKGROUND CHANGES SET ASIDE/,$d' | sed "s|$(win "$work" | sed 's/\\/\\\\/g')|WORK|g")
expected=$(cat "$(dirname "${BASH_SOURCE[0]}")/background_fresh_prefix_expected.txt")
check "the main blocks hold the installer's changes and nothing else" \
  diff <(echo "$expected") <(echo "$main")
[ $failed -eq 0 ] || { echo "the main blocks:"; echo "$main"; }
check "the header says what set background changes aside" \
  grep -q "^Background changes set aside by a quiet look of 3 seconds, the list " "$report"
check "the report ends with the set-aside block" grep -q "^BACKGROUND CHANGES SET ASIDE: (" "$report"
echo "set aside in this run:"
tr -d '\r' <"$report" | sed -n '/^BACKGROUND CHANGES SET ASIDE/,$p' | head -40

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
