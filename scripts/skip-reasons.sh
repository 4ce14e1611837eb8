#!/usr/bin/env bash
# CTest lists a skipped test without its reason: prints, for each test of the last run
# in the build folder given, the lines in which it said why it skipped.
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Testing: / { name = $3 }
  /^Command: / { next }
  /SKIPPED: |\.\.\. skipped \047/ { print "skipped: " name ": " $0 }
' "$log"
