#!/usr/bin/env bash
# What a packager takes from a tracked install, in a fresh Wine prefix: each
# fixture installer is tracked with sentrix-cli track --json, and then
#   - sentrix-cli winget writes a manifest that validates against the package
#     manager's schema and names the right entries, scope, product code,
#     install location, and files with their SHA-256 (computed here, on the
#     Linux side of the prefix's drive C:);
#   - sentrix-cli detect writes rules on the right product code, key and file,
#     and detect --check proves them: 0 after the install, 1 with the entry's
#     version made older, 1 after the installer's own uninstaller;
#   - an install that wrote no entry, or two, is refused with the reason, and
#     --entry names the package's own among two.
#   packaging_test.sh BIN_DIR FIXTURE_DIR SCHEMA WORK_DIR
set -uo pipefail
bin=$1
fixtures=$2
schema=$3
export PACKAGE_TEST_WORK=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../package/package_test_lib.sh"

# The package manager's schema is reference data beside the project, not
# part of it: without it the test cannot judge a manifest, so it says so and
# is counted as skipped rather than passed.
if [ ! -f "$schema" ]; then
  echo "SKIPPED: no installer manifest schema at $schema"
  exit 77
fi
mkdir -p "$test_work/cli"
cp "$bin/sentrix-cli.exe" "$test_work/cli/"
cli() { wine "$(win "$test_work/cli/sentrix-cli.exe")" "$@"; }
out() { win "$test_work/$1"; }
sha256() { sha256sum "$1" | cut -d' ' -f1; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'

# track NAME PROGRAM [ARGS...]: a tracked install, its JSON report NAME.json.
track() {
  local name=$1
  shift
  cli track --wait-tree --timeout 600 --no-ini --watch 'C:\' --report "$(out "$name.rpt")" \
    --json "$(out "$name.json")" -- "$@" >/dev/null 2>"$test_work/$name.track.err"
  check "$name: track ends with a report (exit code $?)" [ $? -eq 0 ]
}

# manifest NAME [OPTIONS...]: NAME.yaml from NAME.json, validated, its facts
# in NAME.facts.
manifest() {
  local name=$1
  shift
  cli winget "$(out "$name.json")" --out "$(out "$name.yaml")" "$@" 2>"$test_work/$name.winget.err"
  check "$name: winget writes the manifest (exit code $?)" [ $? -eq 0 ]
  python3 "$here/packaging_facts.py" manifest "$schema" "$test_work/$name.yaml" >"$test_work/$name.facts"
  check "$name: the manifest validates against the schema: $(head -1 "$test_work/$name.facts")" [ $? -eq 0 ]
}
# has NAME LINE...: each line is a fact of the manifest.
has() {
  local name=$1 line
  shift
  for line in "$@"; do
    check "$name: the manifest holds $line" grep -q -x -F -- "$line" "$test_work/$name.facts"
  done
}
count_of() { grep -c "^$2=" "$test_work/$1.facts"; }

# rules NAME: NAME.rules.json from NAME.json, one line per rule in NAME.rules.
rules() {
  local name=$1
  shift
  cli detect "$(out "$name.json")" --out "$(out "$name.rules.json")" "$@" 2>"$test_work/$name.detect.err"
  check "$name: detect writes the rules (exit code $?)" [ $? -eq 0 ]
  python3 "$here/packaging_facts.py" rules "$test_work/$name.rules.json" >"$test_work/$name.rules"
}
# field_of RULE_LINE FIELD=VALUE: the rule's line holds the field.
field_of() { [[ "|$1|" == *"|$2|"* ]]; }
# rule_has NAME TYPE FIELD=VALUE...: the rule of that type has those fields.
rule_has() {
  local name=$1 type=$2 line field
  shift 2
  line=$(grep "^$type|" "$test_work/$name.rules")
  for field in "$@"; do
    check "$name: the $type has $field" field_of "$line" "$field"
  done
}
# detect_check NAME CODE WHEN: detect --check of NAME's rules exits CODE.
detect_check() {
  local name=$1 expected=$2 when=$3 code
  cli detect --check "$(out "$name.rules.json")" >"$test_work/$name.check" 2>&1
  code=$?
  check "$name: detect --check exits $expected $when (got $code: $(tr -d '\r' <"$test_work/$name.check" | tr '\n' ' '))" \
    [ "$code" -eq "$expected" ]
}
# The installer's own uninstaller, run quietly (PROGRAM ARGS...); NSIS's
# copies itself away and returns at once, so the whole Wine session is
# waited for.
quiet_uninstall() {
  wine "$@" >/dev/null 2>&1
  wineserver -w
}
set_version() {
  wine reg add "$1" /v DisplayVersion /t REG_SZ /d "$2" /f >/dev/null 2>&1
  check "DisplayVersion of $1 set to $2" [ $? -eq 0 ]
}
# The installer's identity as the tracked report's header names it.
header_field() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["header"].get("installer", {}).get(sys.argv[2], ""))' \
    "$test_work/$1.json" "$2"
}

# NSIS, for every user: Program Files, HKLM.
nsis_checks() {
  local name=$1 scope=$2 version=$3 folder=$4 variable=$5 hive=$6
  local program=$fixtures/$name.exe
  local linux_folder
  linux_folder=$(drive_c "$folder")
  manifest "$name" --id Sentrix.PackagingSample --url "https://example.com/$name.exe"
  has "$name" "PackageIdentifier=Sentrix.PackagingSample" "PackageVersion=$version" \
    "InstallerType=nullsoft" "Scope=$scope" "ProductCode=SentrixPackagingSample" \
    "InstallerSwitches.Silent=/S" "InstallerSwitches.InstallLocation=/D=<INSTALLPATH>" \
    "UpgradeBehavior=install" \
    "Entry=Sentrix Packaging Sample|Sentrix Tests|$version|SentrixPackagingSample||nullsoft" \
    "FileExtensions=sxpkg" "Protocols=sxpkg" "Commands=sxsample" \
    "DefaultInstallLocation=$variable\\SentrixPackagingSample" \
    "File=sxsample.exe|$(sha256 "$linux_folder/sxsample.exe")|launch" \
    "File=readme.txt|$(sha256 "$linux_folder/readme.txt")|other" \
    "File=uninstall.exe|$(sha256 "$linux_folder/uninstall.exe")|uninstall" \
    "Installer.Architecture=$(header_field "$name" machine)" \
    "Installer.InstallerUrl=https://example.com/$name.exe" \
    "Installer.InstallerSha256=$(sha256 "$program")"
  check "$name: the report names the installer's kind nullsoft" [ "$(header_field "$name" kind)" = nullsoft ]
  check "$name: the manifest lists 3 files" [ "$(count_of "$name" File)" -eq 3 ]
  check "$name: the manifest lists 1 entry" [ "$(count_of "$name" Entry)" -eq 1 ]
  check "$name: winget says nothing with --id and --url" [ ! -s "$test_work/$name.winget.err" ]

  rules "$name"
  rule_has "$name" win32LobAppRegistryRule "ruleType=detection" \
    "keyPath=$hive\\$uninstall_key\\SentrixPackagingSample" "valueName=DisplayVersion" \
    "operationType=version" "operator=greaterThanOrEqual" "comparisonValue=$version" \
    "check32BitOn64System=False"
  rule_has "$name" win32LobAppFileSystemRule "ruleType=detection" \
    "path=$variable\\SentrixPackagingSample" "fileOrFolderName=sxsample.exe" "operationType=exists"
  check "$name: no product-code rule for an NSIS install" [ "$(grep -c ProductCodeRule "$test_work/$name.rules")" -eq 0 ]
  check "$name: two rules" [ "$(wc -l <"$test_work/$name.rules")" -eq 2 ]

  local key="$hive\\$uninstall_key\\SentrixPackagingSample"
  detect_check "$name" 0 "after the install"
  set_version "$key" 1.0.0
  detect_check "$name" 1 "with the entry's version older"
  set_version "$key" "$version"
  detect_check "$name" 0 "with the entry's version back"
  quiet_uninstall "$folder\\uninstall.exe" /S
  check "$name: the uninstaller removed the program" [ ! -e "$linux_folder/sxsample.exe" ]
  detect_check "$name" 1 "after the installer's own uninstaller"
}

track packaging-machine "$(win "$fixtures/packaging-machine.exe")"
nsis_checks packaging-machine machine 2.5.1 'C:\Program Files\SentrixPackagingSample' '%ProgramFiles%' HKEY_LOCAL_MACHINE

# The same report as schema version 1 wrote it, without the installer's
# identity: placeholders, said so; and without --id and --url, placeholders too.
python3 - "$test_work/packaging-machine.json" "$test_work/schema1.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
report["schemaVersion"] = 1
report["header"].pop("installer", None)
json.dump(report, open(sys.argv[2], "w"))
PY
mkdir -p "$(drive_c 'C:\Program Files\SentrixPackagingSample')"
manifest schema1
has schema1 "PackageIdentifier=Placeholder.Publisher.Package" \
  "Installer.InstallerUrl=https://placeholder.invalid/installer" "Installer.Architecture=neutral" \
  "Installer.InstallerSha256=0000000000000000000000000000000000000000000000000000000000000000"
check "schema1: no InstallerType without the installer's kind" [ "$(count_of schema1 InstallerType)" -eq 0 ]
for marked in 'PackageIdentifier: .*  # placeholder' '# InstallerType: placeholder' \
  'Architecture: neutral  # placeholder' 'InstallerUrl: .*  # placeholder' 'InstallerSha256: .*  # placeholder'; do
  check "schema1: the manifest marks its placeholder: $marked" grep -q -- "$marked" "$test_work/schema1.yaml"
done
for said in "no --id" "no --url" "does not identify the install program" "no longer on this machine"; do
  check "schema1: winget says \"$said\"" grep -q -F "$said" "$test_work/schema1.winget.err"
done
check "schema1: files that are gone are left out" [ "$(count_of schema1 File)" -eq 0 ]
rules schema1
check "schema1: detect says it has no installer identity" grep -q -F "does not identify the install program" "$test_work/schema1.detect.err"
rule_has schema1 win32LobAppRegistryRule "keyPath=HKEY_LOCAL_MACHINE\\$uninstall_key\\SentrixPackagingSample"

# Installs that wrote no entry or two: COMMAND REPORT OPTIONS | exit code | what standard error says.
cases=(
  "winget|packaging-none||1|wrote no Apps & features entry"
  "detect|packaging-none||1|wrote no Apps & features entry"
  "winget|packaging-two||1|wrote 2 Apps & features entries: SentrixPackagingSample (\"Sentrix Packaging Sample\"), SentrixPackagingSampleTools (\"Sentrix Packaging Sample Tools\")"
  "detect|packaging-two||1|name the package's own with --entry KEY"
  "winget|packaging-two|--entry Nothing|1|no Apps & features entry named Nothing"
  "winget|packaging-two|--entry SentrixPackagingSampleTools|0|"
  "detect|packaging-two|--entry sentrixpackagingsampletools|0|"
)
track packaging-none "$(win "$fixtures/packaging-none.exe")"
quiet_uninstall 'C:\Program Files\SentrixPackagingSample\uninstall.exe' /S
track packaging-two "$(win "$fixtures/packaging-two.exe")"
for row in "${cases[@]}"; do
  IFS='|' read -r command report options code said <<<"$row"
  # shellcheck disable=SC2086 # the options are words
  cli "$command" "$(out "$report.json")" $options --out "$(out "case.out")" >/dev/null 2>"$test_work/case.err"
  got=$?
  check "$command $report $options exits $code (got $got)" [ "$got" -eq "$code" ]
  if [ -n "$said" ]; then
    check "$command $report $options says: $said" grep -q -F -- "$said" "$test_work/case.err"
  fi
done
manifest packaging-two --entry SentrixPackagingSampleTools --id Sentrix.PackagingTools --url https://example.com/two.exe
has packaging-two "ProductCode=SentrixPackagingSampleTools" \
  "Entry=Sentrix Packaging Sample|Sentrix Tests|2.5.1|SentrixPackagingSample||" \
  "Entry=Sentrix Packaging Sample Tools|Sentrix Tests|2.5.1|SentrixPackagingSampleTools||nullsoft"
check "packaging-two: the manifest lists both entries" [ "$(count_of packaging-two Entry)" -eq 2 ]
rules packaging-two --entry SentrixPackagingSampleTools
rule_has packaging-two win32LobAppRegistryRule "keyPath=HKEY_LOCAL_MACHINE\\$uninstall_key\\SentrixPackagingSampleTools"
quiet_uninstall 'C:\Program Files\SentrixPackagingSample\uninstall.exe' /S

# NSIS, for the user alone: LocalAppData, HKCU.
track packaging-user "$(win "$fixtures/packaging-user.exe")"
nsis_checks packaging-user user 1.4.0 'C:\users\'"${USER:-$(id -un)}"'\AppData\Local\SentrixPackagingSample' \
  '%LocalAppData%' HKEY_CURRENT_USER

# A WiX-built package, installed by msiexec.
msi=$fixtures/packaging-sample.msi
product=$(msi_property "$msi" ProductCode)
upgrade=$(msi_property "$msi" UpgradeCode)
version=$(msi_property "$msi" ProductVersion)
track msi 'C:\windows\system32\msiexec.exe' /i "$(win "$msi")" /qn
kind=$(header_field msi kind)
check "msi: the report names the installer's kind msi or wix (got '$kind')" [ "$kind" = msi -o "$kind" = wix ]
manifest msi --id Sentrix.MsiSample --url https://example.com/sample.msi
folder=$(drive_c 'C:\Program Files\SentrixMsiSample')
has msi "PackageVersion=$version" "InstallerType=$kind" "Scope=machine" "ProductCode=$product" \
  "Entry=Sentrix MSI Sample|Sentrix Tests|$version|$product|$upgrade|$kind" \
  "DefaultInstallLocation=%ProgramFiles%\\SentrixMsiSample" \
  "File=sxmsi.exe|$(sha256 "$folder/sxmsi.exe")|launch" \
  "File=readme.txt|$(sha256 "$folder/readme.txt")|other" \
  "Installer.Architecture=x64" "Installer.InstallerSha256=$(sha256 "$msi")"
check "msi: the manifest lists 2 files" [ "$(count_of msi File)" -eq 2 ]
has msi "InstallerSwitches.Silent=/quiet /norestart" "UpgradeBehavior=install"
check "msi: no install-location switch for a package" [ "$(count_of msi InstallerSwitches.InstallLocation)" -eq 0 ]
rules msi
rule_has msi win32LobAppProductCodeRule "ruleType=detection" "productCode=$product" \
  "productVersionOperator=greaterThanOrEqual" "productVersion=$version"
rule_has msi win32LobAppFileSystemRule "path=%ProgramFiles%\\SentrixMsiSample" "fileOrFolderName=sxmsi.exe"
check "msi: no registry rule for an MSI" [ "$(grep -c RegistryRule "$test_work/msi.rules")" -eq 0 ]
detect_check msi 0 "after the install"
set_version "HKEY_LOCAL_MACHINE\\$uninstall_key\\$product" 3.0.0
detect_check msi 1 "with the entry's version older"
set_version "HKEY_LOCAL_MACHINE\\$uninstall_key\\$product" "$version"
detect_check msi 0 "with the entry's version back"
quiet_uninstall msiexec /x "$product" /qn
detect_check msi 1 "after the package's own uninstall"

# A rules file that cannot be read is a usage failure.
printf 'not json' >"$test_work/bad.rules.json"
cli detect --check "$(out bad.rules.json)" >/dev/null 2>&1
check "detect --check of a file that is no JSON exits 2 (got $?)" [ $? -eq 2 ]
finish
