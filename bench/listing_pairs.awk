# The pairs of a twinsift printer listing (PRN.TXT) as CSV in the columns of mailtool match
# --pairs: every pair within each group. Entries are four lines, each followed by a blank
# line, the first line starting with the record number; a group ends with three more blank
# lines. The first entry follows the title rule instead of a blank line.
BEGIN { print "record,other,score,agree,group"; blanks = 1; groups = 0; n = 0 }
{ sub(/\r+$/, ""); sub(/^\r/, "") }
/^ *$/ { ++blanks; next }
{
    if (blanks >= 3) close_group()
    if (blanks >= 1 && $0 ~ /^[0-9]/) member[++n] = $1 + 0
    blanks = 0
}
function close_group(    i, j) {
    if (n > 1) {
        ++groups
        for (i = 1; i <= n; ++i)
            for (j = i + 1; j <= n; ++j)
                printf "%d,%d,0,,%d\n", (member[i] < member[j] ? member[i] : member[j]), (member[i] < member[j] ? member[j] : member[i]), groups
    }
    n = 0
}
END { close_group() }
