#!/usr/bin/env bash
# The console program imports only kernel32, advapi32 and the C runtime.
# Every other system DLL (user32, shell32, bcrypt, ...) is loaded by the rare
# path that needs it: an import would load it, and all it pulls in, into
# every run, and under Wine user32 also writes to the registry as it starts.
#   console_imports_test.sh OBJDUMP PROGRAM
set -u
objdump=$1
program=$2
allowed='^(ADVAPI32|KERNEL32|msvcrt)\.dll$'
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ -z "$imports" ]; then
  echo "no import table read from $program"
  echo "0 passed, 1 failed"
  exit 1
fi
unexpected=$(echo "$imports" | grep -viE "$allowed")
if [ -n "$unexpected" ]; then
  echo "$(basename "$program") imports DLLs it should load only when needed:"
  echo "$unexpected"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
