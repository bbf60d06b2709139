#!/usr/bin/env bash
# `sentrix-cli track --wait-tree` over `msiexec /i package.msi /qn`, each run
# in a fresh Wine prefix (where no desktop process runs yet: the first window
# of the session starts one): the wait must end on its own every time, and
# the report must show what the package installed. --timeout is only a
# safety net here; a wait it ends is a failure.
#   msi_wait_test.sh BIN_DIR     (RUNS=n sets the number of fresh prefixes, default 2)
set -uo pipefail
bin=$1
runs=${RUNS:-2}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if ! command -v wixl >/dev/null; then
  echo "SKIPPED: wixl (Debian package wixl) is not installed"
  exit 77
fi
scratch=$(mktemp -d)
trap 'WINEPREFIX=$scratch/prefix wineserver -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
win() { echo "Z:${1//\//\\}"; }

# A package of one file and one registry value, installed where it is told.
cat >"$scratch/tiny.wxs" <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Sentrix Tiny" Language="1033" Version="1.0.0"
           Manufacturer="Sentrix Tests" UpgradeCode="6d3f6a2c-1b5e-4c39-9d0a-3f1e2b7c8a01">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="tiny.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="SentrixTiny">
          <Component Id="Main" Guid="1f0b7e52-7c3a-4d0e-9b8f-5a2d6c4e3b10">
            <File Id="Readme" Source="readme.txt"/>
            <RegistryValue Root="HKLM" Key="Software\SentrixTiny" Name="Installed"
                           Type="string" Value="yes"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="All" Level="1"><ComponentRef Id="Main"/></Feature>
  </Product>
</Wix>
EOF
echo "read me" >"$scratch/readme.txt"
(cd "$scratch" && wixl -o tiny.msi tiny.wxs) || { echo "FAIL: wixl could not build the package"; exit 1; }

passed=0
failed=0
for run in $(seq "$runs"); do
  export WINEPREFIX=$scratch/prefix
  "$root/scripts/make-wineprefix" "$WINEPREFIX"
  mkdir -p "$scratch/watched"
  rm -rf "$scratch/watched/app$run"
  # The registry branches msiexec does not write to are left out to keep the run short.
  "$root/scripts/wine-run" "$bin/sentrix-cli.exe" track --wait-tree --timeout 600 --no-ini \
    --ignore HKEY_USERS --ignore 'HKEY_LOCAL_MACHINE\Software\Classes' \
    --watch "$(win "$scratch/watched")" --report "$(win "$scratch/report$run.rpt")" \
    -- 'C:\windows\system32\msiexec.exe' /i "$(win "$scratch/tiny.msi")" /qn \
    "INSTALLDIR=$(win "$scratch/watched/app$run")" >"$scratch/out" 2>"$scratch/err"
  status=$?
  fail=0
  [ "$status" -eq 0 ] || { echo "FAIL run $run: exit code $status"; fail=1; }
  grep -q "Wait ended: every process of the installation has ended" "$scratch/err" ||
    { echo "FAIL run $run: the wait did not end on its own"; fail=1; }
  report=$scratch/report$run.rpt
  grep -q 'watched\\app'"$run"'\\readme.txt' "$report" 2>/dev/null ||
    { echo "FAIL run $run: the installed file is not in the report"; fail=1; }
  grep -q 'SentrixTiny\\Installed="yes"' "$report" 2>/dev/null ||
    { echo "FAIL run $run: the installed registry value is not in the report"; fail=1; }
  [ $fail -eq 0 ] || { grep -E "Install|Wait|sentrix-cli" "$scratch/err"; }
  wineserver -k >/dev/null 2>&1
  if [ $fail -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed of $runs msiexec runs ended their wait on their own"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
