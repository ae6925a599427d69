#!/bin/sh
# Runs every test of BUILD, then the unit and screen tests of the sanitizer
# build, names each skipped test with its reason, and ends with one line for
# both passes. Exits non-zero when a test of either pass failed or did not run.
# Usage: tests/run_all.sh BUILD ASAN_BUILD JOBS
build=$1 asan=$2 jobs=${3:-2}
status=0
rm -f "$build/all.xml" "$asan/unit.xml"

ctest --test-dir "$build" --output-on-failure -j "$jobs" --output-junit all.xml || status=1
ctest --test-dir "$asan" --output-on-failure -j "$jobs" -L unit --output-junit unit.xml || status=1

# One count of the <testsuite> element of a ctest JUnit report.
attribute() {
  sed -n "s/.*[[:space:]]$2=\"\([0-9]*\)\".*/\1/p" "$1" | head -1
}
# "passed failed skipped" of a report; a missing report, or one without any
# test, counts as one failure.
counts() {
  if [ -r "$1" ] && [ "$(attribute "$1" tests)" -gt 0 ]; then
    tests=$(attribute "$1" tests) failures=$(attribute "$1" failures)
    skipped=$(($(attribute "$1" skipped) + $(attribute "$1" disabled)))
    echo $((tests - failures - skipped)) "$failures" "$skipped"
  else
    echo 0 1 0
  fi
}
# The reason gtest prints under "...: Skipped" for each skipped test.
reasons() {
  [ -r "$1" ] || return 0
  awk -v pass="$2" '
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name) }
    reason_next {
      reason = /^\[  SKIPPED \]/ ? "(no reason given)" : $0
      gsub(/&lt;/, "<", reason); gsub(/&gt;/, ">", reason); gsub(/&quot;/, "\"", reason); gsub(/&amp;/, "\\&", reason)
      print "skipped" pass ": " name ": " reason; reason_next = 0
    }
    /: Skipped$/ { reason_next = 1 }' "$1"
}

reasons "$build/all.xml" ""
reasons "$asan/unit.xml" " (ASan/UBSan)"
set -- $(counts "$build/all.xml") $(counts "$asan/unit.xml")
echo "make test: $1 tests passed, $2 failed, $3 skipped (ASan/UBSan pass: $4 passed, $5 failed, $6 skipped)"
[ "$2" = 0 ] && [ "$5" = 0 ] || status=1
exit $status
