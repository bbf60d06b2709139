#!/usr/bin/env bash
# The layers only point down: core, then the engines (files, ini, registry),
# then tracking, then the front ends (ui, cli); ui/toolkit stands on core
# alone. Inside tracking the rooms are in one order, bottom up, and a room
# includes only itself and the rooms below it; every source file of tracking
# lies in a room, and docs/architecture.md lists the rooms in this order.
# Fails on any include that points up, naming it. A made-up tree with
# includes that point up must fail too, naming each of them.
set -u
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

# The rooms of tracking/, bottom up.
rooms=(platform records background model settings pictures replay reports packaging control)

# check ROOT: prints every include under ROOT that points up, and every
# misplaced file; prints nothing for a sound tree.
check() (
  cd "$1" || exit 2
  grep -rnE '#include "(files|ini|registry|tracking|ui|cli)/' core 2>/dev/null
  grep -rnE '#include "(tracking|ui|cli)/' files ini registry 2>/dev/null
  grep -rnE '#include "(ui|cli)/' tracking 2>/dev/null
  grep -rnE '#include "(cli)/' ui 2>/dev/null
  grep -rnE '#include "(files|ini|registry|tracking|cli)/|#include "ui/[a-z_]+\.h"' ui/toolkit 2>/dev/null
  grep -rnE '#include "(ui)/' cli 2>/dev/null
  [ -d tracking ] || exit 0
  for ((i = 0; i < ${#rooms[@]}; i++)); do
    above=$(IFS='|'; echo "${rooms[*]:i+1}")
    [ -d "tracking/${rooms[i]}" ] || continue
    # A room above, or a file of tracking/ outside every room.
    grep -rnE "#include \"tracking/(${above:-^}/|[a-z_]+\.h\")" "tracking/${rooms[i]}" 2>/dev/null
  done
  for entry in tracking/*; do
    name=${entry#tracking/}
    if [ -d "$entry" ]; then
      [[ " ${rooms[*]} " == *" $name "* ]] || echo "$entry/: a folder not in the rooms' order"
    elif [[ $name == *.h || $name == *.cpp ]]; then
      echo "$entry: a file outside the rooms"
    fi
  done
  listed=$(grep -soE '^[-*] `tracking/[a-z_]+/`' docs/architecture.md | sed -E 's/.*tracking\/([a-z_]+)\/.*/\1/')
  order=$(for room in "${rooms[@]}"; do echo "$room"; done)
  [ "$listed" = "$order" ] ||
    echo "docs/architecture.md lists the rooms as: $(echo $listed); the order is: ${rooms[*]}"
)

# The checker itself: a tree whose includes point up in each way must fail,
# naming each include.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/core" "$fake/files" "$fake/tracking/platform" "$fake/tracking/reports" \
  "$fake/tracking/control" "$fake/ui/toolkit"
echo '#include "tracking/reports/report_writer.h"' >"$fake/tracking/platform/launcher.cpp"
echo '#include "tracking/control/run_phases.h"' >"$fake/tracking/reports/report_writer.h"
echo '#include "tracking/platform/launcher.h"' >"$fake/tracking/reports/json_report.cpp"
echo '#include "tracking/reports/report_writer.h"' >"$fake/tracking/control/run_phases.cpp"
echo '#include "files/directory_snapshot.h"' >"$fake/core/text.h"
echo '#include "ui/main_form.h"' >"$fake/ui/toolkit/form.h"
touch "$fake/tracking/flat.cpp"
found=$(check "$fake")
failed=0
for expected in 'tracking/platform/launcher.cpp:1:#include "tracking/reports/' \
  'tracking/reports/report_writer.h:1:#include "tracking/control/' \
  'core/text.h:1:#include "files/' 'ui/toolkit/form.h:1:#include "ui/main_form.h"' \
  'tracking/flat.cpp: a file outside the rooms'; do
  if [[ $found != *"$expected"* ]]; then
    echo "the check missed: $expected"
    failed=1
  fi
done
for allowed in json_report.cpp run_phases.cpp; do
  if [[ $found == *"$allowed"* ]]; then
    echo "the check refused an include that points down: $allowed"
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi

up=$(check "$root")
if [ -n "$up" ]; then
  echo "includes that point up the layers or rooms, and misplaced files:"
  echo "$up"
  echo "1 passed, 1 failed"
  exit 1
fi
echo "2 passed, 0 failed"
