# shellcheck shell=bash
# The count of passed tests that test.sh and .ci/run end with. Source this file.

tally=0
# tally_log LOG: adds the tests LOG shows passed: the totals tally_report printed there, or else
# CTest's summaries; a log with neither (a step that is not a CTest run) counts as one test.
tally_log() {
    local found
    found=$(sed -n 's/^total: \([0-9]*\) passed, 0 failed$/\1/p' "$1")
    [[ -n $found ]] || found=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$1")
    found=$(awk '{ n += $1 } END { print n + 0 }' <<<"$found")
    tally=$((tally + (found > 0 ? found : 1)))
}
tally_report() { echo "total: $tally passed, 0 failed"; }
