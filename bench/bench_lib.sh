# shellcheck shell=bash
# What the benchmarks share: their options and the median of their runs. Source it.

# bench_options MIN_OPERANDS NAME... -- ARGUMENT...: reads the options --NAME VALUE at the front
# of the arguments, each into the variable NAME (given its default beforehand), and leaves the
# other arguments in the array bench_operands. An unknown option, an option without its value or
# fewer than MIN_OPERANDS operands end the script with status 2, the last with the script's own
# "# Usage: " line.
bench_options() {
    local min=$1 option
    local -a names=()
    shift
    while (($# > 0)) && [[ $1 != -- ]]; do
        names+=("$1")
        shift
    done
    shift
    while [[ ${1-} == --* ]]; do
        option=${1#--}
        if [[ " ${names[*]} " != *" $option "* ]]; then
            echo "unknown option $1" >&2
            exit 2
        fi
        if (($# < 2)); then
            echo "option $1 needs a value" >&2
            exit 2
        fi
        printf -v "$option" '%s' "$2"
        shift 2
    done
    bench_operands=("$@")
    ((${#bench_operands[@]} >= min)) || {
        sed -n 's/^# Usage: //p' "$0" >&2
        exit 2
    }
}

# bench_median: the median of the numbers on standard input, one a line; n/a when there are none.
bench_median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2];
        else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
