#!/usr/bin/env bash
# Before and after: builds boxtally at an older commit and at HEAD (each from its own
# committed tree, in a scratch folder), makes a handful of seasons with HEAD's
# boxtally-sample, and runs both programs on each season in every section mode that
# matters (full, leaders, none) for the report and for every export, with the progress
# lines on. The report and the progress lines must be the same byte for byte; an export
# must be too, or differ only in rates that are now the exact quotient of the row's sums
# rounded once (tools/differential_exports.py checks each against its own arithmetic).
#
#   bash tools/differential.sh OLD_COMMIT [NEW_COMMIT]     (NEW_COMMIT: HEAD)
#
# Exit status 0 when every run agrees, 1 otherwise. Nothing is left behind.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: bash tools/differential.sh OLD_COMMIT [NEW_COMMIT]" >&2
    exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/install-deps.sh" python3
old=$(git -C "$root" rev-parse --verify "$1^{commit}")
new=$(git -C "$root" rev-parse --verify "${2:-HEAD}^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/boxtally-differential.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The program of one commit, built in Release from its committed files.
build() {
    local commit=$1 name=$2 launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    mkdir -p "$work/$name"
    git -C "$root" archive "$commit" | tar -x -C "$work/$name"
    echo "building $name (${commit:0:12}) ..."
    if ! { cmake -S "$work/$name" -B "$work/$name-build" -DCMAKE_BUILD_TYPE=Release \
               -DBOXTALLY_TESTS=OFF -DBOXTALLY_BENCH=OFF "${launcher[@]}" &&
           cmake --build "$work/$name-build" -j2 --target boxtally boxtally-sample; } \
           >"$work/$name-build.log" 2>&1; then
        tail -n 30 "$work/$name-build.log" >&2
        echo "differential: the build of $name failed" >&2
        exit 1
    fi
}
build "$old" old
build "$new" new

# The seasons: NAME and the sample tool's options; the hand-made fixtures of HEAD too.
seasons=(
    "default --seed 1"
    "small --seed 2 --teams 4 --games 26 --batting-records 200 --pitching-records 150"
    "league --seed 3 --teams 30 --games 2430 --batting-records 60000 --pitching-records 50000"
    "two --seed 4 --teams 2 --games 3 --batting-records 9 --pitching-records 7"
    "many --seed 5 --teams 300 --games 24300 --batting-records 20000 --pitching-records 20000"
)
mkdir -p "$work/seasons"
for season in "${seasons[@]}"; do
    read -r name options <<<"$season"
    # shellcheck disable=SC2086  # the options are words
    "$work/new-build/boxtally-sample" "$work/seasons/$name" $options >/dev/null
done
for fixture in tiny ties; do
    cp "$work/new/tests/fixtures/$fixture".st? "$work/seasons/"
done
names=(default small league two many tiny ties)
modes=("full full" "leaders leaders" "full none" "none full" "leaders none" "none none")

runs=0 same=0 rates=0 faults=0
# One run of one program: its files in OUT, its progress lines in OUT/progress.
run() {
    local program=$1 out=$2 season=$3 batting=$4 pitching=$5 format=$6 memory=$7 target
    mkdir -p "$out"
    case $format in
    prn) target=$out/report.PRN ;;
    csv) target=$out ;;
    *) target=$out/export.$format ;;
    esac
    (cd "$work/seasons" && SOURCE_DATE_EPOCH=1000000000 "$program" --batch "$season" \
        --format "$format" --output "$target" --batting "$batting" --pitching "$pitching" \
        --sort-memory "$memory" --progress 2>"$out/progress"; echo "exit $?" >>"$out/progress")
}

for name in "${names[@]}"; do
    # The default figure sorts in one pass; the small one in many, merging them.
    for memory in 2147483647 100000; do
        for mode in "${modes[@]}"; do
            read -r batting pitching <<<"$mode"
            for format in prn csv json html; do
                case_name="$name $batting/$pitching $format --sort-memory $memory"
                rm -rf "$work/out"
                run "$work/old-build/boxtally" "$work/out/old" "$name" "$batting" "$pitching" \
                    "$format" "$memory"
                run "$work/new-build/boxtally" "$work/out/new" "$name" "$batting" "$pitching" \
                    "$format" "$memory"
                runs=$((runs + 1))
                if diff -r "$work/out/old" "$work/out/new" >/dev/null; then
                    same=$((same + 1))
                    continue
                fi
                bad=0
                for file in "$work/out/old"/*; do
                    base=$(basename "$file")
                    [ -f "$work/out/new/$base" ] || { bad=1; echo "  $base: missing"; continue; }
                    cmp -s "$file" "$work/out/new/$base" && continue
                    case $format:$base in
                    prn:* | *:progress) bad=1; echo "  $base differs" ;;
                    *) python3 "$root/tools/differential_exports.py" "$file" \
                           "$work/out/new/$base" || bad=1 ;;
                    esac
                done >"$work/notes"
                [ "$(ls "$work/out/old" | wc -l)" = "$(ls "$work/out/new" | wc -l)" ] || bad=1
                if [ $bad -eq 0 ]; then
                    rates=$((rates + 1))
                    echo "rates rounded exactly: $case_name"
                else
                    faults=$((faults + 1))
                    echo "DIFFERENT: $case_name"
                fi
                cat "$work/notes"
            done
        done
    done
done
echo "differential: ${old:0:12} against ${new:0:12}: $runs runs, $same the same byte for byte," \
    "$rates differing only in rates now rounded exactly, $faults different"
[ "$faults" -eq 0 ]
