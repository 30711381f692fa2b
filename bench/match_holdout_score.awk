# Scores the pairs of mailtool match against a labelled list's truth.
#   awk -v label=L -v examples=FILE -f match_holdout_score.awk TRUTH LIST PAIRS [EXPORT]
# TRUTH: record,person,household,relation,of,errors (from csv_listgen); LIST: the CSV the mail
# file was made from (no quoted fields; 7 columns, or 9 in the split layout); PAIRS: match --pairs output; EXPORT: mailtool export
# --standard-columns of the list after match --mark (Deleted is its last column).
# Prints one line "total" with precision, recall and F1, one "kind" line per entry error (the
# recall of the true pairs one of whose records carries it, and of those that carry it alone),
# one "false" line per kind of wrong link, and "mark" with the people left without a record.
# Examples of missed and wrong pairs go to the file examples.
BEGIN { FS = ","; file = 0; max_examples = 4 }
FNR == 1 { ++file; next }
file == 1 {
    person[$1] = $2; household[$1] = $3; relation[$1] = $4; of[$1] = $5; errors[$1] = $6
    members[$2] = members[$2] " " $1
    if (!($2 in seen_person)) { seen_person[$2] = 1; ++people }
    next
}
file == 2 {
    sub(/\r$/, "")
    if (NF == 9) row[FNR - 1] = $2 " " $3 " | " $4 " " $5 " | " $6 " | " $7 " " $9 " " $8
    else if (NF == 7) row[FNR - 1] = $1 " " $2 " | " $3 " | " $4 " | " $5 " " $6 " " $7
    else { print "list row " FNR " has " NF " fields" > "/dev/stderr"; exit 2 }
    next
}
file == 3 {
    found[pair_key($1, $2)] = 1; ++predicted
    for (i = 1; i <= 2; ++i) if (!($i in group)) { group[$i] = $5; in_group[$5] = in_group[$5] " " $i }
    next
}
file == 4 { sub(/\r$/, ""); marked = 1; if ($NF != "D") alive[person[FNR - 1]] = 1; else { ++deleted; dead[FNR - 1] = 1 }; next }

function pair_key(a, b) { return (a + 0 < b + 0) ? a "-" b : b "-" a }

# The entry errors of the two records, each once, ";"-separated.
function pair_errors(a, b,    text, n, parts, i, out, have) {
    text = errors[a] ";" errors[b]
    n = split(text, parts, ";")
    out = ""
    for (i = 1; i <= n; ++i)
        if (parts[i] != "" && !(parts[i] in have)) { have[parts[i]] = 1; out = out (out == "" ? "" : ";") parts[i] }
    return out == "" ? "none" : out
}

function false_kind(a, b) {
    if (household[a] == household[b]) return relation[a] == "junior" ? "junior" : "household"
    if (of[a] == person[b] || of[b] == person[a]) return relation[of[a] == person[b] ? a : b]
    return "other"
}

function example(kind, a, b, why) {
    if (examples == "" || shown[kind] >= max_examples) return
    ++shown[kind]
    printf "%s %s: %s\n    %5d %s   [%s]\n    %5d %s   [%s]\n", label, kind, why, a, row[a], errors[a], b, row[b], errors[b] >> examples
}

function score_truth(    p, n, recs, i, j, a, b, kinds, k, ks, m) {
    for (p in members) {
        n = split(members[p], recs, " ")
        for (i = 1; i <= n; ++i)
            for (j = i + 1; j <= n; ++j) {
                a = recs[i]; b = recs[j]
                kinds = pair_errors(a, b)
                hit = (pair_key(a, b) in found)
                ++truth_pairs; true_found += hit
                m = split(kinds, ks, ";")
                for (k = 1; k <= m; ++k) { kind_pairs[ks[k]]++; kind_found[ks[k]] += hit }
                if (m == 1) { alone_pairs[kinds]++; alone_found[kinds] += hit }
                if (!hit && m == 1) example("missed " kinds, a, b, "not linked")
                is_true[pair_key(a, b)] = 1
            }
    }
}

function score_false(    key, ab, kind) {
    for (key in found) {
        if (key in is_true) continue
        split(key, ab, "-")
        kind = false_kind(ab[1], ab[2])
        ++false_count[kind]; ++false_total
        example("false " kind, ab[1], ab[2], "linked")
    }
}

# A person --mark left without a record: the groups their records went into, each record with
# its person and whether it was kept.
function lost_example(p,    n, recs, i, g, m, grecs, j, r, done) {
    if (examples == "" || shown["lost"] >= max_examples) return
    ++shown["lost"]
    printf "%s person %s lost every record:\n", label, p >> examples
    n = split(members[p], recs, " ")
    for (i = 1; i <= n; ++i) {
        g = group[recs[i]]
        if (g in done) continue
        done[g] = 1
        m = split(in_group[g], grecs, " ")
        for (j = 1; j <= m; ++j) {
            r = grecs[j]
            printf "    group %s %5d person %s %s %s   [%s]\n", g, r, person[r], (r in dead) ? "deleted" : "KEPT   ", row[r], errors[r] >> examples
        }
    }
}

function percent(x, y) { return y ? 100 * x / y : 0 }

END {
    score_truth()
    score_false()
    precision = percent(predicted - false_total, predicted)
    recall = percent(true_found, truth_pairs)
    f1 = precision + recall ? 2 * precision * recall / (precision + recall) : 0
    printf "total %s precision %.1f recall %.1f F1 %.1f pairs %d true %d found %d false %d\n", label, precision, recall, f1, predicted, truth_pairs, true_found, false_total
    for (k in kind_pairs)
        printf "kind %s %s pairs %d recall %.1f alone %d recall %.1f\n", label, k, kind_pairs[k], percent(kind_found[k], kind_pairs[k]), alone_pairs[k], percent(alone_found[k], alone_pairs[k])
    for (k in false_count) printf "false %s %s %d\n", label, k, false_count[k]
    if (marked) {
        lost = 0
        for (p in seen_person) if (!(p in alive)) { ++lost; lost_example(p) }
        printf "mark %s people %d without a record %d marked %d\n", label, people, lost, deleted
    }
}
