#!/usr/bin/env bash
# The zip as a Windows user takes it: unpacked into C:\Tools of a fresh Wine
# prefix, its sentrix-cli prints the version and tracks the sample installer
# from there, writing its report beside itself; the report must be the one
# the tested build writes for the same run.
#   zip_test.sh BIN_DIR ZIP VERSION WORK_DIR
set -uo pipefail
bin=$1
zip=$2
version=$3
export PACKAGE_TEST_WORK=$4
source "$(dirname "${BASH_SOURCE[0]}")/package_test_lib.sh"

# Exactly the release files, each the one the build made.
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
release="LICENSE.txt README.txt background-list.txt sentrix-cli.exe sentrix-idle-console.exe sentrix-idle.exe sentrix.exe sentrix.hlp "
check "the zip holds $release, not: $listed" [ "$listed" = "$release" ]
tools=$(drive_c 'C:\Tools')
mkdir -p "$tools"
unzip -q "$zip" -d "$tools" || { echo "FAIL: cannot unpack $zip"; failed=1; exit 1; }
for file in sentrix.exe sentrix-cli.exe sentrix.hlp sentrix-idle.exe sentrix-idle-console.exe \
  background-list.txt; do
  check "$file in the zip is the built one" cmp -s "$tools/$file" "$bin/$file"
done
for file in README.txt LICENSE.txt background-list.txt; do
  check "$file has Windows line ends" \
    [ "$(grep -c $'\r$' "$tools/$file")" -eq "$(wc -l <"$tools/$file")" ]
done
check "LICENSE.txt names the year and the maker" grep -q "^Copyright 2026 Kestrelworks"$'\r$' "$tools/LICENSE.txt"
check "README.txt names the version" grep -q "^Sentrix $version"$'\r$' "$tools/README.txt"

printed=$(wine 'C:\Tools\sentrix-cli.exe' --version | tr -d '\r')
check "sentrix-cli --version from C:\\Tools prints 'sentrix-cli $version', not '$printed'" \
  [ "$printed" = "sentrix-cli $version" ]

# The sample installer's work in C:\Sample, laid down afresh before each run.
installer=$(win "$bin/sample_installer.exe")
sample_key='HKLM\Software\SentrixSample'
sample=(--dir 'C:\Sample\Program' --ini 'C:\Sample\SAMPLE.INI' --system-ini 'C:\Sample\SYSTEM.INI'
  --reg "$sample_key")
prepare() {
  rm -rf "$(drive_c 'C:\Sample')"
  mkdir -p "$(drive_c 'C:\Sample\Program')"
  wine reg delete "$sample_key" /f >/dev/null 2>&1
  wine "$installer" --prepare "${sample[@]}"
}
# The sample writes below HKEY_LOCAL_MACHINE\Software; Wine keeps settings of
# its own below HKEY_USERS and changes them as programs run, and the largest
# branches are left out to keep the runs short.
track=(track --watch 'C:\Sample\Program' --ini 'C:\Sample\SAMPLE.INI' --ini 'C:\Sample\SYSTEM.INI'
  --ignore HKEY_USERS --ignore 'HKEY_LOCAL_MACHINE\Software\Classes'
  --ignore 'HKEY_LOCAL_MACHINE\Software\Wow6432Node' --ignore 'HKEY_LOCAL_MACHINE\System'
  --description "Sample")

prepare
# Without --report the report goes to the next free name in the program's folder.
wine 'C:\Tools\sentrix-cli.exe' "${track[@]}" -- "$installer" "${sample[@]}" \
  >"$test_work/zip.out" 2>"$test_work/zip.err"
status=$?
check "the track from C:\\Tools ends with a report (exit code $status)" [ "$status" -eq 0 ]
report=$(tr -d '\r' <"$test_work/zip.out")
check "the report, '$report', is in C:\\Tools" grep -q -x -E '[Cc]:\\Tools\\[^\\]+' <<<"$report"
zip_report=$(drive_c "$report")
check "the report file $zip_report exists" [ -f "$zip_report" ]
check "no work file is left in C:\\Tools" \
  [ -z "$(ls "$tools" | grep -v -x -e README.txt -e sentrix.exe -e sentrix-cli.exe \
            -e sentrix.hlp -e sentrix-idle.exe -e sentrix-idle-console.exe \
            -e background-list.txt -e LICENSE.txt -e "${report##*\\}")" ]

# The same run with the build's program, which the track tests check line by line.
prepare
reference=$test_work/reference.rpt
wine "$(win "$bin/sentrix-cli.exe")" "${track[@]}" --report "$(win "$reference")" \
  -- "$installer" "${sample[@]}" >/dev/null 2>"$test_work/reference.err"
# Line 3 is the date and time of the run.
without_date() { sed 3d "$1" 2>/dev/null; }
check "the report from C:\\Tools is the build's report of the same run" \
  diff <(without_date "$zip_report") <(without_date "$reference")
for line in 'FILES AND DIRECTORIES ADDED: (3)' 'c:\Sample\Program\new.txt' \
  '[386Enh]device=sample.386' 'HKEY_LOCAL_MACHINE\Software\SentrixSample\Installed'; do
  check "the report lists $line" grep -q -i -F -x "$line"$'\r' "$zip_report"
done

# The unpacked copy finds its harmless programs and its list beside it.
prepare
quiet=$test_work/quiet.rpt
wine 'C:\Tools\sentrix-cli.exe' "${track[@]}" --quiet-look 1 --report "$(win "$quiet")" \
  -- "$installer" "${sample[@]}" >/dev/null 2>"$test_work/quiet.err"
status=$?
check "a track with a quiet look from C:\\Tools ends with a report (exit code $status)" \
  [ "$status" -eq 0 ]
check "its report says the quiet look and the shipped list set background changes aside" \
  grep -q -i -F "Background changes set aside by a quiet look of 1 second, the list C:\Tools\background-list.txt" "$quiet"
[ "$failed" -eq 0 ] || cat "$test_work/zip.err" "$test_work/quiet.err"
finish
