#!/usr/bin/env bash
# Times each textkit operation, run headless from its menu on a text file of about 540 MB,
# against its Unix peer in the same run: best wall time of several runs (argument 1, default
# 5), the ratio textkit / peer, the goal from the issue, peak memory, and whether the outputs
# agree. Everything happens in a temporary folder (TMPDIR, default /tmp; about 3 GB free are
# needed), with short names in it, and is removed at the end.
#   bench/run_textkit.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-5}

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF >/dev/null
ninja -C build-bench textkit mailtool >/dev/null
textkit=$root/build-bench/textkit/textkit
mailtool=$root/build-bench/tools/mailtool/mailtool

work=$(mktemp -d "${TMPDIR:-/tmp}/textkit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The demo list's texts, repeated: mixed-case records a line (2624 x 3000 lines) and the
# all-capitals address labels to the same size.
"$mailtool" demo demo >/dev/null
cp demo/PROFILE1.DAT .
# repeat FILE COUNT: the file's bytes COUNT times on standard output (by doubling).
repeat() {
  local copies=$2
  cp "$1" rep.piece
  : >rep.out
  while [ "$copies" -gt 0 ]; do
    if [ $(( copies % 2 )) = 1 ]; then cat rep.piece >>rep.out; fi
    copies=$(( copies / 2 ))
    if [ "$copies" -gt 0 ]; then cat rep.piece rep.piece >rep.two && mv rep.two rep.piece; fi
  done
  cat rep.out
  rm -f rep.piece rep.out
}
repeat demo/LONG.TXT 2624 >T
size=$(stat -c %s T)
repeat demo/ADDRESS.TXT $(( size / $(stat -c %s demo/ADDRESS.TXT) )) >CAPS
# All capitals in short words, the text UNCAPS is for: names, street words, PO BOX, firms'
# abbreviations, AND and OF, state codes and house numbers, 2 to 6 words a line.
awk 'BEGIN {
  n = split("JOHN MARY ANN LEE ED AL JO SMITH JONES KIM NG LI MCKAY MACK OF AND AT THE PO BOX RR " \
            "APT ST AVE RD LN DR NE NW SE SW US USA IBM GTE ATT AT&T RCA DHL CPA INC CO CORP " \
            "NY CA TX IL OH OR WA MA MI FL GA NC VA NJ PA 12 4B 1ST 2ND 100 7", w, " ")
  seed = 7
  for (line = 0; line < 100000; line++) {
    seed = (seed * 1103515245 + 12345) % 2147483648
    k = 2 + seed % 5
    text = ""
    for (j = 0; j < k; j++) {
      seed = (seed * 1103515245 + 12345) % 2147483648
      text = text (j ? " " : "") w[1 + int(seed / 65536) % n]
    }
    printf "%s\r\n", text
  }
}' >short.piece
repeat short.piece $(( size / $(stat -c %s short.piece) )) >SHORT
rm -f short.piece
lines=$(wc -l <T)
per_file=$(( lines / 4 + 1 ))
strip=1000
third=$(( size / 3 + 1 ))
dd if=T of=A bs=1M count="$third" iflag=count_bytes status=none
dd if=T of=B bs=1M skip="$third" count="$third" iflag=skip_bytes,count_bytes status=none
dd if=T of=C bs=1M skip="$(( 2 * third ))" iflag=skip_bytes status=none
rm -rf demo

down=$'\e[B'
esc=$'\e'
# The keys of each operation: menu letter (UNCAPS by moving to it), form or prompts, the key
# after "Done. ", Esc to leave.
keys_test=$'L'"T"$'\r'" $esc"
keys_allcaps=$'A'"T"$'\r'"O"$'\r'" $esc"
keys_clean=$'C'"T"$'\r'"O"$'\r'" $esc"
keys_uncaps="$down$down$down"$'\r'"T"$'\r'"O"$'\r'" $esc"
keys_uncaps_caps="$down$down$down"$'\r'"CAPS"$'\r'"O"$'\r'" $esc"
keys_uncaps_short="$down$down$down"$'\r'"SHORT"$'\r'"O"$'\r'" $esc"
keys_split=$'S'"T"$'\r'"O"$'\r'"$per_file"$'\r'" $esc"
keys_recombine=$'R'"O"$'\r'"n"$'A\rB\rC\r'"$esc $esc"
keys_block=$'B'"T"$'\r'"O"$'\r'"$strip"$'\r'" $esc"

best=0
peak=0
# Runs the command line runs times after clean-up; sets best (seconds) and peak (KB).
measure() {
  local cleanup=$1
  shift
  best=""
  peak=0
  for _ in $(seq "$runs"); do
    eval "$cleanup"
    sync
    local start end kb
    start=$(date +%s%N)
    /usr/bin/time -f %M -o mem.txt bash -c "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    kb=$(tail -1 mem.txt)
    local t=$(( end - start ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
}

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

printf 'textkit benchmark: %s bytes, %s lines, best of %s runs\n\n' "$size" "$lines" "$runs"
printf '| operation | textkit s | peer s | ratio | goal | peak MB | output |\n|---|---|---|---|---|---|---|\n'

# row NAME GOAL CLEANUP KEYS PEER CHECK: times textkit with the keys and the peer's command,
# then runs each once more and CHECK (a shell command that succeeds when the outputs agree;
# textkit's output O is then ours, its split files ours.1, ours.2 ...; its screen ours.screen).
row() {
  local name=$1 goal=$2 cleanup=$3 keys=$4 peer=$5 check=$6
  printf '%s' "$keys" >keys.bin
  measure "$cleanup" "'$textkit' <keys.bin"
  local ours=$best ours_peak=$peak peer_time="" ratio="n/a" agree="n/a"
  if [ -n "$peer" ]; then
    measure "$cleanup" "$peer"
    peer_time=$best
    ratio=$(awk -v a="$ours" -v b="$peer_time" 'BEGIN { printf "%.2f", a / b }')
    eval "$cleanup"
    local status=0
    "$textkit" <keys.bin >ours.screen 2>&1 || status=$?
    [ -e O ] && mv O ours
    for f in O.*; do [ -e "$f" ] && mv "$f" "ours.${f#O.}"; done
    bash -c "$peer" >/dev/null 2>&1 || true
    if bash -c "$check" >/dev/null 2>&1; then agree=same; else agree=DIFFERS; fi
    if [ "$status" != 0 ]; then agree="textkit ended with $status"; fi
    peer_time=$(seconds "$peer_time")
  fi
  printf '| %s | %s | %s | %s | %s | %.1f | %s |\n' "$name" "$(seconds "$ours")" "${peer_time:-n/a}" "$ratio" "$goal" \
    "$(awk -v k="$ours_peak" 'BEGIN { print k / 1024 }')" "$agree"
  eval "$cleanup"
}

clean_outputs='rm -f O O.* ours ours.* x?? all out'

row "TEST (\`LC_ALL=C wc\`)" "<= 0.5" "$clean_outputs" "$keys_test" "LC_ALL=C wc T" \
  "for n in \$(LC_ALL=C wc T | awk '{ print \$1, \$2, \$3 }'); do grep -qw \"\$n\" ours.screen || exit 1; done"
row "ALLCAPS (\`LC_ALL=C tr a-z A-Z\`)" "<= 1.0" "$clean_outputs" "$keys_allcaps" "LC_ALL=C tr a-z A-Z <T >out" \
  "cmp ours out"
if command -v unix2dos >/dev/null; then
  row "CLEAN (\`unix2dos -f -n\`)" "<= 0.5" "$clean_outputs" "$keys_clean" "unix2dos -q -f -n T out" \
    "cmp ours out"
else
  row "CLEAN (unix2dos not installed)" "<= 0.5" "$clean_outputs" "$keys_clean" "" ""
fi
row "SPLIT (\`split -l $per_file\`)" "<= 1.0" "$clean_outputs" "$keys_split" "split -l $per_file T" \
  "cmp ours xaa && cmp ours.1 xab && cmp ours.2 xac && cmp ours.3 xad && [ ! -s ours.4 ]"
row "RECOMBINE (\`cat A B C > all\`)" "<= 1.2" "$clean_outputs" "$keys_recombine" "cat A B C >all" \
  "cmp ours all"
row "BLOCK (\`tail -c +$(( strip + 1 ))\`)" "<= 1.0" "$clean_outputs" "$keys_block" "tail -c +$(( strip + 1 )) T >out" \
  "cmp ours out"
# UNCAPS changes nothing but the case of letters: its output in capitals is tr's.
same_letters="LC_ALL=C tr a-z A-Z <ours | cmp - out"
row "UNCAPS, mixed case (\`tr\`)" "<= 2.0" "$clean_outputs" "$keys_uncaps" "LC_ALL=C tr a-z A-Z <T >out" "$same_letters"
row "UNCAPS, all-capitals labels (\`tr\`)" "<= 2.0" "$clean_outputs" "$keys_uncaps_caps" "LC_ALL=C tr a-z A-Z <CAPS >out" \
  "$same_letters"
row "UNCAPS, all-capitals short words (\`tr\`)" "<= 2.0" "$clean_outputs" "$keys_uncaps_short" \
  "LC_ALL=C tr a-z A-Z <SHORT >out" "$same_letters"
