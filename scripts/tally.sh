# shellcheck shell=bash
# The count that test.sh and .ci/run end with: the tests that passed and the tests that skipped
# themselves (exit 77, or a GoogleTest skip), which CTest's "out of N" counts with the passed ones.
# Each skipped test is listed with the reason it printed ("skipped: REASON", as the tests'
# library's skip prints it); and how many tests at once the suites run it with. Source this file.

tally_passed=0
tally_skipped=() # "[WHERE] NAME: REASON"

# ctest_jobs: how many tests the suites run at once: two more than there are processors. The
# end-to-end tests spend much of their time waiting (for a window, a frame, a process to end);
# with one test a processor, a third of the processors' time went unused.
ctest_jobs() { echo $(($(nproc) + 2)); }

# tally_ctest CTEST_ARGUMENT...: runs ctest, then prints "skip reason: NAME: REASON" for each
# test it skipped, REASON being the last "skipped: " line of the test's output (or the message of
# a GoogleTest skip). CTest shows no output of a skipped test; the log it keeps of the run
# (Testing/Temporary/LastTest.log in the build folder) has all of it. Returns ctest's status.
tally_ctest() {
    local console status=0 build skipped
    console=$(mktemp)
    ctest "$@" --output-log "$console" || status=$?
    build=$(sed -n 's/^Test project //p' "$console" | tail -n 1)
    skipped=$(sed -e 's/\x1b\[[0-9;]*m//g' -n -e 's/^\t *[0-9]* - \(.*\) (Skipped)$/\1/p' \
        "$console")
    rm -f "$console"
    [[ -n $skipped ]] || return "$status"
    # shellcheck disable=SC2016 # awk's own $
    awk -v names="$skipped" '
        BEGIN { n = split(names, wanted, "\n") }
        !output && /^ *[0-9]+\/[0-9]+ Testing: / {
            test = $0
            sub(/^ *[0-9]+\/[0-9]+ Testing: /, "", test)
        }
        !output && /^Output:$/ { getline; output = 1; reason = ""; gtest_message = 0; next }
        !output { next }
        /^<end of output>$/ { output = 0; if (reason != "") reasons[test] = reason; next }
        /^skipped: / { reason = substr($0, 10) }
        # GoogleTest: the message of a GTEST_SKIP, on the line after "FILE:LINE: Skipped".
        gtest_message { if (reason == "") reason = $0; gtest_message = 0 }
        /:[0-9]+: Skipped$/ { gtest_message = 1 }
        END {
            for (i = 1; i <= n; i++) {
                name = wanted[i]
                print "skip reason: " name ": " \
                    (name in reasons ? reasons[name] : "(it printed no \"skipped:\" line)")
            }
        }' "$build/Testing/Temporary/LastTest.log"
    return "$status"
}

# tally_step LOG NAME COMMAND...: one step of a script that counts its tests: its output shown and
# kept in LOG to count the tests it ran (tally_log), and how long it took. Under set -e, as the
# scripts run, a step that fails ends the script there.
tally_step() {
    local start=$SECONDS
    echo "== $2"
    "${@:3}" 2>&1 | tee "$1"
    echo "== $2: $((SECONDS - start)) s"
    tally_log "$1" "$2"
}

# tally_log LOG WHERE: adds what LOG shows: the totals and skipped tests tally_report printed
# there (a log of test.sh), or else CTest's summaries, the tests each run skipped (or that were
# disabled) and the reasons tally_ctest printed; a log with neither (a step that is not a CTest
# run) counts as one test passed. WHERE says in the list where a test was skipped.
tally_log() {
    local lines
    # shellcheck disable=SC2016 # awk's own $
    mapfile -t lines < <(awk -v where="$2" '
        { gsub(/\033\[[0-9;]*m/, "") } # CTest colours its summaries where told to
        # A log of test.sh: its list of skipped tests, then its total.
        /^== skipped$/ { in_list = 1; listed = 0; next }
        in_list && /^\[/ { list[++listed] = $0; next }
        /^total: [0-9]+ passed, 0 failed, [0-9]+ skipped$/ {
            totals = 1
            passed_total += $2
            for (i = 1; i <= listed; i++) {
                from_total[++from_totals] = "[" where " / " substr(list[i], 2)
            }
        }
        { in_list = 0; listed = 0 }
        # CTest runs ("100% tests passed out of N" from CMake 4 on).
        /% tests passed(, 0 tests failed)? out of [0-9]+$/ { runs = 1; ran += $NF }
        /^\t *[0-9]+ - .* \((Skipped|Disabled)\)$/ {
            name = $0
            sub(/^\t *[0-9]+ - /, "", name)
            kind = name
            sub(/ \((Skipped|Disabled)\)$/, "", name)
            found[++founds] = name
            if (kind ~ /\(Skipped\)$/) skipped_of_ran++
            else disabled[founds] = 1
        }
        /^skip reason: / {
            entry = substr($0, 14)
            split_at = index(entry, ": ")
            if (split_at == 0) next
            name = substr(entry, 1, split_at - 1)
            reason[name, ++reasons[name]] = substr(entry, split_at + 2)
        }
        END {
            if (totals) {
                print passed_total
                for (i = 1; i <= from_totals; i++) print from_total[i]
            } else if (runs) {
                print ran - skipped_of_ran
                for (i = 1; i <= founds; i++) {
                    name = found[i]
                    if (disabled[i]) why = "disabled (its DISABLED property)"
                    else if (++used[name] <= reasons[name]) why = reason[name, used[name]]
                    else why = "(no reason recorded)"
                    print "[" where "] " name ": " why
                }
            } else {
                print 1
            }
        }' "$1")
    tally_passed=$((tally_passed + lines[0]))
    tally_skipped+=("${lines[@]:1}")
}

# tally_report: the skipped tests, each with where and why, then the closing line.
tally_report() {
    if ((${#tally_skipped[@]} > 0)); then
        echo "== skipped"
        printf '%s\n' "${tally_skipped[@]}"
    fi
    echo "total: $tally_passed passed, 0 failed, ${#tally_skipped[@]} skipped"
}
