// The texts of `mailtool match`: each record shown with the texts twinsift's listing builds
// for it (lib/io's header-only pieces), the pairs as CSV, and the DUPELIST.TXT entry.
#include "tools/mailtool/match_report.h"

#include <algorithm>
#include <cstdio>

#include "lib/io/dupe_entry.h"
#include "lib/io/mail_texts.h"

namespace mailmatch {

// The text fields are read in one pass: pos carries the place reached from one call to the next,
// so they have to be taken in order from the first. The other texts come from fixed offsets in the
// record and can be built in any order.
RecordTexts record_texts(const uint8_t* rec, uint8_t zip_style) {
  RecordTexts t;
  uint8_t copy[mail_rec_size];
  std::memcpy(copy, rec, sizeof copy);
  int pos = 0;
  for (char* field : t.fields) mail_text_field(field, copy, pos);
  const char* last = t.fields[mf_last];
  const char* first = t.fields[mf_first];
  const char* city = t.fields[mf_city];
  // The blank depends on the first name, so a record with only a last name starts at its first
  // letter.
  mail_text_out(t.name_display, sizeof t.name_display).str(first).str(*first ? " " : "").str(last);
  mail_text_out(t.state, sizeof t.state).fixed(copy + mo_state, 2);
  mail_zip_format(t.zip, sizeof t.zip, copy, zip_style);
  // A comma needs both a city and a State that starts with a letter: "Dayton" and "OH" give
  // "Dayton, OH ", while a missing State leaves blanks after the city.
  char sep = pc::ascii_is_letter(copy[mo_state]) && *city ? ',' : ' ';
  mail_text_out(t.city_line, sizeof t.city_line)
      .str(city)
      .ch(sep)
      .ch(' ')
      .str(t.state)
      .ch(' ')
      .str(t.zip);
  mail_phone_format(t.phone, copy + mo_phone_area, copy + mo_phone_exch, copy + mo_phone_num);
  mail_text_out(t.select, sizeof t.select).fixed(copy + mo_select, 4, true);
  return t;
}

namespace {

// The result points into image, which must outlive it unchanged and hold record n in full; nothing
// here checks the range.
const uint8_t* record_at(const std::string& image, uint16_t n) {
  return reinterpret_cast<const uint8_t*>(image.data()) + static_cast<size_t>(n) * mail_rec_size;
}

uint8_t zip_style_of(const std::string& image) {
  return static_cast<uint8_t>(image[mail_header_zip_style]);
}

std::string record_line(const std::string& image, const Person& p) {
  RecordTexts t = record_texts(record_at(image, p.record), zip_style_of(image));
  char line[200];
  // Padding and cutting to the same width keeps the columns straight: the city line starts after
  // 65 characters, whatever the name's length, and snprintf cuts what passes the 199 that fit.
  std::snprintf(line, sizeof line, "  %-6u %-26.26s %-28.28s %s", static_cast<unsigned>(p.record),
                t.name_display, t.fields[mf_address1], t.city_line);
  return line;
}

// "kept" for the survivor, else "score S: the fields that agreed" against it.
std::string link_text(const Person& p, const Person& survivor) {
  // Compares addresses, not contents, so both references must come from the same persons vector; a
  // copy of the survivor would be scored against itself.
  if (&p == &survivor) return "kept";
  Comparison c = compare(p, survivor);
  char score[40];
  std::snprintf(score, sizeof score, "score %.1f: ", c.score);
  return score + field_names(c.agree);
}

}  // namespace

bool write_groups(FILE* f, const std::string& image, const Result& r) {
  char head[80];
  for (size_t g = 0; g < r.groups.size(); ++g) {
    const Group& group = r.groups[g];
    std::snprintf(head, sizeof head, "group %zu: %zu records\n", g + 1, group.members.size());
    if (std::fputs(head, f) < 0) return false;
    // The survivor and the members are indexes into r.persons, not record numbers.
    const Person& survivor = r.persons[group.survivor];
    for (uint32_t m : group.members) {
      std::string out =
          record_line(image, r.persons[m]) + "   " + link_text(r.persons[m], survivor) + "\n";
      if (std::fputs(out.c_str(), f) < 0) return false;
    }
  }
  // Buffered output may fail only when flushed, as on a full disk, so success is known only here.
  return std::fflush(f) == 0;
}

std::string pairs_csv(const Result& r) {
  std::string out = "record,other,score,agree,group\n";
  char row[64];
  for (size_t g = 0; g < r.groups.size(); ++g) {
    const std::vector<uint32_t>& m = r.groups[g].members;
    for (size_t i = 0; i < m.size(); ++i)
      for (size_t j = i + 1; j < m.size(); ++j) {
        // Starting j after i gives each pair once, without self-pairs: four members make six rows.
        const Person &a = r.persons[m[i]], &b = r.persons[m[j]];
        Comparison c = compare(a, b);
        std::snprintf(row, sizeof row, "%u,%u,%.1f,", static_cast<unsigned>(a.record),
                      static_cast<unsigned>(b.record), c.score);
        out += row + field_names(c.agree);
        out += "," + std::to_string(g + 1) + "\n";
      }
  }
  return out;
}

// Takes the record's bytes rather than the image, so mark_groups can pass a copy with "####"
// already in its Selection Code.
std::string dupelist_entry(const uint8_t* rec, uint16_t n, uint8_t zip_style) {
  RecordTexts t = record_texts(rec, zip_style);
  // Filled by position: the order must follow the struct's members, since swapped texts would
  // still compile.
  dupe_entry_texts v = {t.fields[mf_last],
                        t.fields[mf_first],
                        t.fields[mf_company],
                        t.fields[mf_address1],
                        t.fields[mf_address2],
                        t.fields[mf_city],
                        t.state,
                        t.zip,
                        t.phone,
                        t.select,
                        t.fields[mf_memo1]};
  char buf[600];
  dupe_text_builder b(buf, sizeof buf);
  dupe_entry_head(b, v, n, false, 0);
  dupe_entry_codes(b, v);
  std::string out;
  for (const char* p = buf; *p; ++p) {
    // Each line feed gains a carriage return, so "A\nB" becomes "A\r\nB"; the result can outgrow
    // buf, hence the string.
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return out;
}

}  // namespace mailmatch
