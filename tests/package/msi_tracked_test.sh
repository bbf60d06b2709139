#!/usr/bin/env bash
# Sentrix tracks its own install, in a fresh Wine prefix: the report of
#   sentrix-cli track -- msiexec /i sentrix-<version>-win64.msi /qn
# lists as added every file, shortcut and registry value the package declares
# (read from its tables with msiinfo) and its Apps & features entry; the
# report of the uninstall lists every one of them, and everything else the
# install added, as deleted, and adds nothing.
#   msi_tracked_test.sh BIN_DIR MSI WORK_DIR
set -uo pipefail
bin=$1
msi=$2
export PACKAGE_TEST_WORK=$3
source "$(dirname "${BASH_SOURCE[0]}")/package_test_lib.sh"

# The program runs from a folder of the test's own, where it writes its work files.
mkdir -p "$test_work/cli"
cp "$bin/sentrix-cli.exe" "$test_work/cli/"
track() {
  local report=$1 action=$2
  # What Wine changes of its own as programs run is set aside by the shipped
  # list of background locations; it must leave the package's work alone.
  wine "$(win "$test_work/cli/sentrix-cli.exe")" track --wait-tree --timeout 600 --no-ini \
    --watch 'C:\' --ignore 'HKEY_LOCAL_MACHINE\ENUM\ROOT' \
    --background-list "$(win "$bin/background-list.txt")" \
    --report "$(win "$report")" -- 'C:\windows\system32\msiexec.exe' "$action" "$(win "$msi")" /qn \
    >/dev/null 2>"$report.err"
  check "track of msiexec $action ends with a report (exit code $?)" [ $? -eq 0 ]
  check "the wait of msiexec $action ended on its own" \
    grep -q "Wait ended: every process of the installation has ended" "$report.err"
}

# What the package declares, as the report names it. A folder of the package
# is resolved through the Directory table; the Start menu is wherever the
# system keeps its Programs folder (Wine: the user's, Windows: all users').
declare -A parent name
while IFS=$'\037' read -r id up default; do
  parent[$id]=$up
  name[$id]=${default#*|}
done < <(msi_table "$msi" Directory)
folder_of() {
  case $1 in
    TARGETDIR) echo 'c:' ;;
    ProgramFiles64Folder) echo 'c:\Program Files' ;;
    ProgramMenuFolder) echo 'START MENU' ;;
    *) echo "$(folder_of "${parent[$1]}")\\${name[$1]}" ;;
  esac
}
declare -A component_folder file_path
while IFS=$'\037' read -r component _ folder _; do
  component_folder[$component]=$(folder_of "$folder")
done < <(msi_table "$msi" Component)
expected_files=()
while IFS=$'\037' read -r id component filename _; do
  file_path[$id]="${component_folder[$component]}\\${filename#*|}"
  expected_files+=("${file_path[$id]}")
done < <(msi_table "$msi" File)
expected_files+=("$(folder_of INSTALLDIR)")
while IFS=$'\037' read -r _ folder shortcut_name _; do
  expected_files+=("$(folder_of "$folder")\\${shortcut_name#*|}.lnk")
done < <(msi_table "$msi" Shortcut)
# A registry value's text: [#File] is the file's full name, [FOLDER] the folder with a backslash.
formatted() {
  local text=$1 id
  for id in "${!file_path[@]}"; do text=${text//"[#$id]"/${file_path[$id]}}; done
  for id in "${!parent[@]}"; do text=${text//"[$id]"/$(folder_of "$id")\\}; done
  echo "$text"
}
expected_keys=()
expected_values=()
while IFS=$'\037' read -r _ hive key value_name value _; do
  case $hive in -1 | 2) hive=HKEY_LOCAL_MACHINE ;; 0) hive=HKEY_CLASSES_ROOT ;; 1) hive=HKEY_CURRENT_USER ;; 3) hive=HKEY_USERS ;; esac
  key="$hive\\${key%\\}"
  expected_keys+=("$key")
  expected_values+=("$key\\${value_name:-@}=\"$(formatted "$value")\"")
done < <(msi_table "$msi" Registry)
product=$(msi_property "$msi" ProductCode)
entry="HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
expected_keys+=("$entry")
expected_values+=("$entry\\DisplayName=\"$(msi_property "$msi" ProductName)\""
  "$entry\\DisplayVersion=\"$(msi_property "$msi" ProductVersion)\""
  "$entry\\Publisher=\"$(msi_property "$msi" Manufacturer)\"")
check "the package declares files, a shortcut and registry values" \
  [ ${#expected_files[@]} -ge 6 -a ${#expected_values[@]} -ge 4 ]

# Each expected line in a main block of the report (never in the set-aside
# block at its end); the Start menu matches any
# folder named Start Menu\Programs.
expect_in_block() {
  local report=$1 block=$2 line pattern
  shift 2
  for line in "$@"; do
    pattern=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$line")
    pattern=${pattern/START MENU/.*\\\\Start Menu\\\\Programs}
    check "${report##*/}: $block lists $line" grep -q -i -x -E "$pattern" <(report_block "$report" "$block")
  done
}

install=$test_work/install.rpt
track "$install" /i
expect_in_block "$install" "FILES AND DIRECTORIES ADDED" "${expected_files[@]}"
expect_in_block "$install" "REGISTRY KEYS ADDED" "${expected_keys[@]}"
expect_in_block "$install" "REGISTRY KEY VALUES ADDED" "${expected_values[@]}"
# The main blocks: what comes before the set-aside block.
main_blocks() { tr -d '\r' <"$1" | sed '/^BACKGROUND CHANGES SET ASIDE: (/,$d'; }
check "the install deletes nothing" [ -z "$(main_blocks "$install" | grep -E '^(FILES AND DIRECTORIES|REGISTRY KEYS|REGISTRY KEY VALUES) DELETED')" ]

uninstall=$test_work/uninstall.rpt
track "$uninstall" /x
expect_in_block "$uninstall" "FILES AND DIRECTORIES DELETED" "${expected_files[@]}"
expect_in_block "$uninstall" "REGISTRY KEYS DELETED" "${expected_keys[@]}"
expect_in_block "$uninstall" "REGISTRY KEY VALUES DELETED" "${expected_values[@]}"
# Nothing the install added is left, but for Windows Installer's own folder
# and keys, and the uninstall adds nothing.
for kind in "FILES AND DIRECTORIES" "REGISTRY KEYS" "REGISTRY KEY VALUES"; do
  check "everything in $kind ADDED by the install is in $kind DELETED by the uninstall" \
    diff <(report_block "$install" "$kind ADDED" | without_installer_own) \
    <(report_block "$uninstall" "$kind DELETED")
done
check "the uninstall adds nothing" [ -z "$(main_blocks "$uninstall" | grep -E '^(FILES AND DIRECTORIES|REGISTRY KEYS|REGISTRY KEY VALUES) ADDED')" ]
# Whatever Wine changed of its own went to the set-aside block (the checks
# above keep it out of the main blocks); an install during which Wine changed
# nothing says so.
for report in "$install" "$uninstall"; do
  check "${report##*/}: the report ends with what the list set aside" \
    grep -q -E "^(BACKGROUND CHANGES SET ASIDE: \(|NO BACKGROUND CHANGES SET ASIDE)" "$report"
done
finish
