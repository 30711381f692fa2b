#!/usr/bin/env bash
# Hold-out check of mailtool match on labelled CSV lists that csv_listgen makes independently of
# the tests' list generator. For each size and seed: the CSV goes through mailtool init as a
# user's spreadsheet would, then mailtool match --pairs; the pairs are scored against the truth
# (every pair of records of one person): precision, recall and F1, the recall per entry error,
# the wrong links by kind (household, junior, namesake, neighbour, other), and whether --mark
# left every person a record. Examples of missed and wrong pairs go to OUT/examples.txt.
#
#   bench/run_match_holdout.sh [--layout split] [--no-households] [--twinsift] [--sizes "N:P ..."]
#                              [OUT] [SEEDS]
#       (default OUT build-bench/holdout, SEEDS "1 2 3"). --layout split writes the CSV with the
#       house number in a column of its own, as record-linkage data sets do; init is run on it
#       as a user would, without options. --no-households gives everyone an address of their
#       own. --twinsift also scores twinsift's Zip code key, zip key of sound, Last name level 1
#       and Address level 2 List passes on the same lists. --sizes replaces the sizes (records:people,
#       default "1000:600 5000:2000 20000:8000").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
layout=plain
listgen_options=()
with_twinsift=
sizes="1000:600 5000:2000 20000:8000"
while [ $# -gt 0 ]; do
    case $1 in
    --layout) layout=$2; shift 2 ;;
    --no-households) listgen_options+=(--no-households); shift ;;
    --twinsift) with_twinsift=1; shift ;;
    --sizes) sizes=$2; shift 2 ;;
    *) break ;;
    esac
done
out=${1:-build-bench/holdout}
seeds=${2:-1 2 3}

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON -DTESSALY_TESTS=OFF >/dev/null
ninja -C build-bench mailtool twinsift csv_listgen >/dev/null
mailtool=$root/build-bench/tools/mailtool/mailtool
twinsift=$root/build-bench/twinsift/twinsift
listgen=$root/build-bench/bench/csv_listgen
score=$root/bench/match_holdout_score.awk

# twinsift's List passes to the printer in a copy of the folder, each scored like match's pairs.
# Keys: the field's letter, the level (Down for level 2), List, Printer, a key at "Done.".
score_twinsift() {
    local dir=$1 label=$2 pass selection keys
    cp -r "$dir/folder" "$dir/twinsift"
    (
        cd "$dir/twinsift"
        "$mailtool" profile --format 0 PROFILE1.DAT --force >/dev/null
        "$mailtool" key MAIL.DAT SOUND.KYZ --on zipsound >/dev/null
        for pass in 'zip:MAIL.KYZ:Z\r\r ' 'zipsound:SOUND.KYZ:Z\r\r ' 'last1:MAIL.KYL:L\r\r\r ' \
            'address2:MAIL.KYA:A\x1b[B\r\r\r '; do
            IFS=: read -r name selection keys <<<"$pass"
            "$mailtool" select "$selection" --dir . >/dev/null
            rm -f PRN.TXT
            printf "$keys" | "$twinsift" >/dev/null 2>&1
            awk -f "$root/bench/listing_pairs.awk" PRN.TXT >"$name.csv"
            awk -v label="$label:$name" -f "$score" ../truth.csv ../list.csv "$name.csv" | grep '^total'
        done
    ) >"$dir/twinsift.txt"
}

rm -rf "$out"
mkdir -p "$out"
: >"$out/examples.txt"
for size in $sizes; do
    records=${size%%:*}
    people=${size##*:}
    for seed in $seeds; do
        label="$records/$people/s$seed"
        dir="$out/$records-s$seed"
        mkdir -p "$dir"
        "$listgen" --records "$records" --people "$people" --seed "$seed" --layout "$layout" \
            ${listgen_options[@]+"${listgen_options[@]}"} "$dir/list.csv" "$dir/truth.csv"
        "$mailtool" init "$dir/list.csv" "$dir/folder" >/dev/null 2>"$dir/init.txt"
        start=$(date +%s.%N)
        "$mailtool" match "$dir/folder/MAIL.DAT" --pairs "$dir/pairs.csv" >/dev/null
        end=$(date +%s.%N)
        cp -r "$dir/folder" "$dir/marked"
        "$mailtool" match "$dir/marked/MAIL.DAT" --mark >/dev/null
        "$mailtool" export "$dir/marked/MAIL.DAT" "$dir/marked.csv" --standard-columns >/dev/null
        awk -v label="$label" -v examples="$out/examples.txt" -f "$score" \
            "$dir/truth.csv" "$dir/list.csv" "$dir/pairs.csv" "$dir/marked.csv" >"$dir/score.txt"
        echo "time $label match $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f s", e - s }')" >>"$dir/score.txt"
        if [ -n "$with_twinsift" ]; then score_twinsift "$dir" "$label"; fi
    done
done

scores=("$out"/*/score.txt)
echo "== precision, recall and F1 of mailtool match (defaults) per size and seed"
grep -h '^total' "${scores[@]}" | sort -k2,2V | awk '{ printf "%-16s precision %5s  recall %5s  F1 %5s   (%s linked, %s true pairs, %s found, %s false)\n", $2, $4, $6, $8, $10, $12, $14, $16 }'
echo "== recall per entry error: pairs one of whose records carries it / pairs that carry it alone"
grep -h '^kind' "${scores[@]}" | awk '
    { split($2, l, "/"); k = l[1] " " $3; p[k] += $5; f[k] += $5 * $7 / 100; a[k] += $9; af[k] += $9 * $11 / 100; keys[k] = 1 }
    END { for (k in keys) printf "%-24s %6d pairs %5.1f %%   alone %5d pairs %5.1f %%\n", k, p[k], p[k] ? 100 * f[k] / p[k] : 0, a[k], a[k] ? 100 * af[k] / a[k] : 0 }' | sort -k1,1n -k2
echo "== wrong links by kind (all seeds)"
{ grep -h '^false' "${scores[@]}" || true; } | awk '{ split($2, l, "/"); k = l[1] " " $3; n[k] += $4 } END { for (k in n) printf "%-24s %d\n", k, n[k] }' | sort -k1,1n -k2
echo "== --mark: people left without a record"
grep -h '^mark' "${scores[@]}" | sort -k2,2V | awk '{ printf "%-16s %s of %s people (%s records marked deleted)\n", $2, $8, $4, $10 }'
grep -h '^time' "${scores[@]}" | sort -k2,2V | awk '{ printf "%-16s match %s %s\n", $2, $4, $5 }'
if [ -n "$with_twinsift" ]; then
    echo "== twinsift List passes on the same lists (precision, recall)"
    cat "$out"/*/twinsift.txt | sort -k2,2V | awk '{ printf "%-26s precision %5s  recall %5s\n", $2, $4, $6 }'
fi
echo "examples of missed and wrong pairs: $out/examples.txt"
