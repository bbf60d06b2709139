#!/usr/bin/env bash
# Whole `sentrix-cli track` runs of the sample installer in a fresh Wine
# prefix, each the first program start of a new session (where Wine changes
# the most on its own, as after a restart). A plain run must report the
# installer's changes and nothing of its own making (its beep included); a
# run with a quiet look must give the same main blocks, with whatever Wine
# changed meanwhile set aside at the end.
#   fresh_session_test.sh BIN_DIR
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
expected=$(cat "$(dirname "${BASH_SOURCE[0]}")/fresh_session_expected.txt")
report=$scratch/report.rpt

# track_in_new_session LABEL [OPTIONS...]: the sample's state laid down
# afresh, a new session, then one whole run; its report is left in $report.
track_in_new_session() {
  local label=$1
  shift
  rm -rf "$work" "$report" && mkdir -p "$work/Program"
  args=(--dir "$(win "$work/Program")" --ini "$(win "$work/SAMPLE.INI")"
    --system-ini "$(win "$work/SYSTEM.INI")" --reg 'HKCU\Software\SentrixSample')
  wine "$bin/sample_installer.exe" --prepare "${args[@]}" >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  wine "$bin/sentrix-cli.exe" track "$@" --watch "$(win "$work")" \
    --ini "$(win "$work/SAMPLE.INI")" --ini "$(win "$work/SYSTEM.INI")" \
    --report "$(win "$report")" -- "$(win "$bin/sample_installer.exe")" "${args[@]}" \
    >"$scratch/out" 2>"$scratch/err"
  local status=$?
  check "$label: track ends with a report (exit code $status)" [ $status -eq 0 ]

  # The main blocks: from the first blank line (the header's end) to the
  # set-aside block, with the scratch folder's name taken out.
  local main
  main=$(tr -d '\r' <"$report" | awk 'NF == 0 && !started { started = 1 } started' |
    sed -E '/^(NO )?BACKGROUND CHANGES SET ASIDE/,$d' | sed "s|$(win "$work" | sed 's/\\/\\\\/g')|WORK|g")
  if ! check "$label: the main blocks hold the installer's changes and nothing else" \
    diff <(echo "$expected") <(echo "$main"); then
    echo "the main blocks:"
    echo "$main"
  fi
}

track_in_new_session "plain run"
check "plain run: nothing is set aside" bash -c "! grep -qi 'background' '$report'"

track_in_new_session "quiet look" --quiet-look 3
check "quiet look: the header says what set background changes aside" \
  grep -q "^Background changes set aside by a quiet look of 3 seconds, the list " "$report"
check "quiet look: the report ends with what was set aside" \
  grep -qE "^(BACKGROUND CHANGES SET ASIDE: \(|NO BACKGROUND CHANGES SET ASIDE)" "$report"
echo "set aside in this run:"
tr -d '\r' <"$report" | sed -En '/^(NO )?BACKGROUND CHANGES SET ASIDE/,$p' | head -40

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
