#!/usr/bin/env bash
# The installer package under Wine, in a fresh prefix: msiexec /i ... /qn
# installs every file the package declares, the installed sentrix-cli runs,
# the Apps & features entry holds the version, the publisher and the folder,
# the programs carry their file versions, and msiexec /x ... /qn brings back
# every file, folder and registry key there was before. The installed copy,
# when its folder cannot be written (as for a user without administrator
# rights), keeps its work files and reports in the user's own folder. Then an
# upgrade: over a package of an older version number (built here from the
# same files) the package leaves one installed copy, an older package refuses
# to go over it, another build of the same version replaces it, and its
# uninstall again leaves nothing.
#   msi_test.sh MSI VERSION PUBLISHER STAGE_DIR WORK_DIR
set -uo pipefail
msi=$1
version=$2
publisher=$3
stage=$4
export PACKAGE_TEST_WORK=$5
# A folder made unwritable by a former run that was stopped midway, which
# would keep its prefix from being removed.
chattr -i "$PACKAGE_TEST_WORK/prefix/drive_c/Program Files/Sentrix" 2>/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/package_test_lib.sh"

install_dir='C:\Program Files\Sentrix'
product=$(msi_property "$msi" ProductCode)
check "the package has a product code" [ -n "$product" ]
msiexec() { wine msiexec "$@" /qn; }

# Where each declared file is installed (every component goes to INSTALLDIR).
declared_files=$(msi_table "$msi" File | cut -d$'\037' -f3 | sed 's/^[^|]*|//')
check_installed() {
  local what=$1 file
  for file in $declared_files; do
    check "$what: $file is installed as packed" cmp -s "$(drive_c "$install_dir\\$file")" "$stage/$file"
  done
  check "$what: one Start menu shortcut Sentrix.lnk" \
    [ "$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Sentrix.lnk' | wc -l)" -eq 1 ]
  check "$what: one copy of the programs on C:" \
    [ "$(find "$WINEPREFIX/drive_c" -iname 'sentrix*.exe' | wc -l)" -eq 4 ]
  local printed
  printed=$(wine "$install_dir\\sentrix-cli.exe" --version | tr -d '\r')
  check "$what: the installed sentrix-cli.exe prints 'sentrix-cli $version', not '$printed'" \
    [ "$printed" = "sentrix-cli $version" ]
  check "$what: one Apps & features entry named Sentrix" \
    [ "$(arp_entries_named Sentrix | wc -l)" -eq 1 ]
  local name expected
  for name in DisplayName DisplayVersion Publisher InstallLocation; do
    case $name in
      DisplayName) expected=Sentrix ;; DisplayVersion) expected=$version ;; Publisher) expected=$publisher ;;
      InstallLocation) expected="$install_dir\\" ;;
    esac
    check "$what: the Apps & features entry's $name is '$expected'" \
      [ "$(arp_value "${2:-$product}" "$name")" = "$expected" ]
  done
}

# The programs' file versions in the package, as their version resources hold them.
for file in sentrix.exe sentrix-cli.exe sentrix-idle.exe sentrix-idle-console.exe; do
  listed=$(msi_table "$msi" File | awk -F'\037' -v file="$file" '
    { name = $3; sub(/^[^|]*[|]/, "", name) } name == file { print $5 "/" $6 }')
  check "the package gives $file the version $version.0, language 1033, not '$listed'" \
    [ "$listed" = "$version.0/1033" ]
done
check "the package declares LICENSE.txt" grep -q -x LICENSE.txt <<<"$declared_files"

# A user who cannot write to the program's folder: the installed copy keeps
# its work files and its report in %LOCALAPPDATA%\Sentrix. The folder is made
# unwritable the Linux way, Wine's own user being allowed everything else.
check_per_user_folder() {
  local folder report status
  folder=$(drive_c "$install_dir")
  if ! chattr +i "$folder" 2>/dev/null; then
    echo "NOTE: chattr cannot make $folder unwritable here; the per-user folder is not tried"
    return
  fi
  wine "$install_dir\\sentrix-cli.exe" track --watch 'C:\windows\temp' --no-ini \
    --ignore HKEY_USERS --ignore HKEY_LOCAL_MACHINE -- "$install_dir\\sentrix-idle-console.exe" \
    >"$test_work/per-user.out" 2>"$test_work/per-user.err"
  status=$?
  chattr -i "$folder"
  check "a track by the installed copy in its unwritable folder ends with a report (exit code $status)" \
    [ "$status" -eq 0 ]
  report=$(tr -d '\r' <"$test_work/per-user.out")
  check "its report, '$report', is in the user's folder" \
    grep -q -i -x -E 'C:\\users\\[^\\]+\\AppData\\Local\\Sentrix\\0000\.RPT' <<<"$report"
  check "the report file exists" [ -f "$(drive_c "$report")" ]
  check "no work file is left beside it" \
    [ "$(ls "$(dirname "$(drive_c "$report")")")" = 0000.RPT ]
  [ "$status" -eq 0 ] || cat "$test_work/per-user.err"
}
check_removed() {
  local what=$1 left
  machine_state >"$test_work/after-$2"
  left=$(LC_ALL=C comm -23 "$test_work/after-$2" "$test_work/before" | without_installer_own)
  check "$what: no file, folder or registry key is left that was not there before: $left" [ -z "$left" ]
}

machine_state >"$test_work/before"
msiexec /i "$(win "$msi")"
check "msiexec /i ends with exit code 0" [ $? -eq 0 ]
check_installed "installed"
msiexec /x "$(win "$msi")"
check "msiexec /x ends with exit code 0" [ $? -eq 0 ]
check_removed "uninstalled" uninstall

# The upgrade, from a package of an older version number.
old=$test_work/sentrix-0.9.0-win64.msi
bash "$root/packaging/make-msi" 0.9.0 "$publisher" "$stage" "$old" 2>"$test_work/wixl.err" ||
  { cat "$test_work/wixl.err"; echo "FAIL: the older package cannot be built"; failed=1; exit 1; }
old_product=$(msi_property "$old" ProductCode)
check "the older package has a product code" [ -n "$old_product" ]
check "the older package's product code is its own" [ "$old_product" != "$product" ]
msiexec /i "$(win "$old")"
check "the older package installs" [ $? -eq 0 ]
check "the older package's entry holds 0.9.0" [ "$(arp_value "$old_product" DisplayVersion)" = 0.9.0 ]
msiexec /i "$(win "$msi")"
check "the package installs over the older one" [ $? -eq 0 ]
check "the older package's entry is gone" [ -z "$(arp_entry "$old_product")" ]
check_installed "upgraded"
msiexec /i "$(win "$old")"
check "the older package refuses to go over the newer one" [ $? -ne 0 ]
check "after that refusal the entry still holds $version" [ "$(arp_value "$product" DisplayVersion)" = "$version" ]

# Another build of the same version replaces the installed one.
rebuilt=$test_work/sentrix-$version-rebuilt-win64.msi
bash "$root/packaging/make-msi" "$version" "$publisher" "$stage" "$rebuilt" 2>"$test_work/wixl.err" ||
  { cat "$test_work/wixl.err"; echo "FAIL: the rebuilt package cannot be built"; failed=1; exit 1; }
rebuilt_product=$(msi_property "$rebuilt" ProductCode)
check "the rebuilt package's product code is its own" [ "$rebuilt_product" != "$product" ]
msiexec /i "$(win "$rebuilt")"
check "another build of $version installs over the installed one" [ $? -eq 0 ]
check "the replaced build's entry is gone" [ -z "$(arp_entry "$product")" ]
check_installed "rebuilt" "$rebuilt_product"
msiexec /x "$(win "$rebuilt")"
check "msiexec /x after the upgrade ends with exit code 0" [ $? -eq 0 ]
check_removed "uninstalled after the upgrade" upgrade

# Last, as what it leaves (the report) is the user's to keep.
msiexec /i "$(win "$msi")"
check "the package installs again" [ $? -eq 0 ]
check_per_user_folder
finish
