# Shared by the release tests (sourced): a fresh Wine prefix of the test's own
# under the build folder, Windows names of Linux paths, the package's tables,
# and the count of checks.
#   PACKAGE_TEST_WORK   the test's folder (made fresh), set before sourcing

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
test_work=${PACKAGE_TEST_WORK:?}
rm -rf "$test_work"
mkdir -p "$test_work"
export WINEPREFIX=$test_work/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The prefix takes 700 MB: it goes when the test passes, and stays to be
# looked at when it fails.
trap 'wineserver -k >/dev/null 2>&1; [ "${failed:-1}" -eq 0 ] && rm -rf "$WINEPREFIX"' EXIT
"$root/scripts/make-wineprefix" "$WINEPREFIX"

# Z:\... for a Linux path (Wine's Z: is the Linux root).
win() { echo "Z:${1//\//\\}"; }
# The Linux path of C:\...
drive_c() { local path=${1#[Cc]:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }

passed=0
failed=0
# check WHAT COMMAND...: counts a check; prints WHAT when the command fails.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    failed=$((failed + 1))
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# Rows of one table of an installer package, without the three header lines
# msiinfo writes, the columns parted by the unit separator $'\x1f' (a tab is
# white space to `read`, which would merge empty columns).
msi_table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r' | tr '\t' '\037'; }
msi_property() { msi_table "$1" Property | awk -F'\037' -v name="$2" '$1 == name { print $2 }'; }

# The Apps & features entry of a product code: "NAME<TAB>VALUE" lines.
arp_entry() {
  wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" 2>/dev/null |
    tr -d '\r' | awk 'NF >= 3 && $2 ~ /^REG_/ { name = $1; sub(/^ +/, ""); value = $0;
      sub(/^[^ ]+ +REG_[A-Z_]+ */, "", value); print name "\t" value }'
}
arp_value() { arp_entry "$1" | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }

# Windows Installer's own folder and registry keys, which msiexec makes on its
# first use in a fresh prefix and which every Windows has: an uninstall leaves them.
installer_own=(
  'c:\windows\Installer'
  'HKEY_LOCAL_MACHINE\Software\Classes\Installer'
  'HKEY_LOCAL_MACHINE\Software\Classes\Installer\Features'
  'HKEY_LOCAL_MACHINE\Software\Classes\Installer\Products'
  'HKEY_LOCAL_MACHINE\Software\Classes\Installer\UpgradeCodes'
  'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UpgradeCodes'
  'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData'
  'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18'
  'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Components'
  'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products'
)
without_installer_own() { grep -v -i -x -F -f <(printf '%s\n' "${installer_own[@]}"); }

# What an uninstall must bring back, named as a report names it: every file
# and folder of drive C:, every registry key of the machine and the user (the
# registry files are written once the Wine session has ended).
machine_state() {
  wineserver -w
  {
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1) | sed 's|^\.|c:|; s|/|\\|g'
    local hive file
    for hive in HKEY_LOCAL_MACHINE:system.reg HKEY_CURRENT_USER:user.reg; do
      file=$WINEPREFIX/${hive#*:}
      grep '^\[' "$file" | sed -e 's/\] [0-9]*$//' -e 's/^\[/'"${hive%%:*}"'\\/' -e 's/\\\\/\\/g'
    done
  } | LC_ALL=C sort
}

# The subkeys of the Apps & features list whose DisplayName is NAME.
arp_entries_named() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk -v name="$1" '/^HKEY_/ { key = $0 }
      $1 == "DisplayName" && $2 == "REG_SZ" { value = $0; sub(/^ *DisplayName +REG_SZ +/, "", value)
        if (value == name) print key }'
}

# The lines of one block of a report ("FILES AND DIRECTORIES ADDED", ...),
# without its heading and its count.
report_block() {
  tr -d '\r' <"$1" | awk -v heading="$2" '
    index($0, "BACKGROUND CHANGES SET ASIDE: (") == 1 { exit }
    index($0, heading ": (") == 1 { inside = 1; next }
    $0 == "" { inside = 0 }
    inside { print }'
}
