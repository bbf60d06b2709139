#!/usr/bin/env bash
# The layers only point down: core, then the engines (files, ini, registry),
# then tracking, then the front ends (ui, cli); ui/toolkit stands on core
# alone. Fails on any include that points back up, and names it.
set -u
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root" || exit 2
up=$( { grep -rnE '#include "(files|ini|registry|tracking|ui|cli)/' core 2>/dev/null
        grep -rnE '#include "(tracking|ui|cli)/' files ini registry 2>/dev/null
        grep -rnE '#include "(ui|cli)/' tracking 2>/dev/null
        grep -rnE '#include "(cli)/' ui 2>/dev/null
        grep -rnE '#include "(files|ini|registry|tracking|cli)/|#include "ui/[a-z_]+\.h"' ui/toolkit 2>/dev/null
        grep -rnE '#include "(ui)/' cli 2>/dev/null; } )
if [ -n "$up" ]; then
  echo "includes that point up the layers:"
  echo "$up"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
