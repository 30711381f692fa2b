// Near matches in a mail list: records of one person that differ by entry errors (typos,
// swapped letters, first and last name swapped, missing values, a digit wrong in a house
// number or ZIP, address lines swapped, OCR confusions). Each record is folded into a
// comparable form, compared field by field with fixed weights into one score, candidates come
// from a sorted neighbourhood over several orders (n log n), and groups are grown from the
// links so that every member matches the group's survivor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mailmatch {

// The score a pair needs to be linked: one threshold for every list.
constexpr double link_threshold = 10.0;
// Records each record is compared with in every order.
constexpr int default_window = 6;

// A mail record folded for comparison: upper case, CP437 accents and punctuation folded,
// blanks trimmed and collapsed. Texts are NUL-terminated; empty means missing.
struct Person {
  uint16_t record = 0;     // mail record number
  uint8_t suffix = 0;      // generation word of the name: 0 none, else JR, SR, II, III, IV ...
  uint8_t filled = 0;      // fields with something in them (the survivor has the most)
  uint32_t masks[4] = {};  // letter_mask of last, first, street, city
  uint64_t forms = 0;      // the full names the first name is or is a short form of (bits)
  uint16_t last_count = 0, first_count = 0;  // records of the list that spell the name so
  uint8_t rare_last = 0;                     // what agreeing on this rare last name adds to a score
  char last[36] = {}, first[36] = {};
  char house[12] = {};   // the house number's digits (and a letter after them)
  char street[36] = {};  // the street line without its house number
  char line2[24] = {};   // the other address line (its start: it weighs little)
  char city[20] = {}, state[3] = {}, zip[10] = {}, company[24] = {};
  char sound[5] = {};  // Soundex code of the last name
  // The names as a scanner's misreadings fold, their first 23 characters (a list of 65,534
  // records keeps its folded records in less than a third of 64 MB).
  char scan_last[24] = {}, scan_first[24] = {};
};

// The characters a folded text holds, as bits (bit c & 31 for character c).
uint32_t letter_mask(const char* text);

// The folded form of a 256-byte mail record. foreign_zip: the list's postal codes are foreign
// (9 characters), else US ZIP codes.
Person normalise(const uint8_t* rec, uint16_t record, bool foreign_zip);

// The fields whose agreement a comparison reports.
enum Field : unsigned {
  f_last = 1,
  f_first = 2,
  f_house = 4,
  f_street = 8,
  f_line2 = 16,
  f_city = 32,
  f_zip = 64,
  f_state = 128,
  f_company = 256,
  f_swapped = 512,
  f_suffix = 1024
};
// The fields a record leaves empty (f_suffix: it has no generation word).
unsigned empty_fields(const Person& p);
// "last first street ..." for the bits set; "swapped" when the names agreed crosswise.
std::string field_names(unsigned fields);

struct Comparison {
  double score = 0;
  unsigned agree = 0;   // Field bits
  unsigned differ = 0;  // the fields that told against
};

// Counts, for each record, the records that spell its names alike: two spellings that differ
// by a letter but each stand in several records, about as often, are two names (ANN and ANNA,
// MARY and GARY), not a typing error.
// A last name that only a few records of a list of at least rare_list_size spell so adds up
// to 2 to a score when two records agree on it (in a short list every name is rare).
constexpr int common_name_records = 3;
constexpr size_t rare_list_size = 500;
void mark_common_names(std::vector<Person>& persons);

// The score of two records and the fields that agreed. An empty field neither agrees nor
// disagrees. Symmetric.
Comparison compare(const Person& a, const Person& b);
// True when compare(a, b) reaches min_score; cheaper, as it gives up once the fields still
// to compare cannot bring the score there.
bool links(const Person& a, const Person& b, double min_score);

// Whether record r is a copy of survivor with one slip in the first name at most: it links,
// no name, generation word, house number or street tells against, and its first name (its last,
// where the two are swapped) is the survivor's, a letter wrong, left out, added or two
// neighbours swapped, or misread by a scanner. Another person of the house, even with a first
// name two letters off (DIETER and PIOTER), is not; nor is a namesake a few doors along. Two
// such copies that clash with each other (MILY and EMLIY of EMILY) are one person.
bool slip_of(const Person& r, const Person& survivor, double min_score);

// Text similarity from 0 to 1 (Jaro-Winkler).
double similarity(const char* a, const char* b);
// The optimal string alignment distance of two texts (letters wrong, left out, added, two
// neighbours swapped), or limit + 1 when it is above limit.
int edit_distance(const char* a, const char* b, int limit);
// Digit strings equal but for one digit wrong, left out or added (at least two digits left), or
// two neighbouring digits swapped.
bool digits_near(const char* a, const char* b);

struct Link {
  uint32_t a, b;  // indices into the persons, a < b
};

// The pairs that link among the persons (each against the `window` before it in every
// order), sorted and without repeats.
std::vector<Link> find_links(const std::vector<Person>& persons, int window, double min_score);

struct Group {
  uint32_t survivor;              // index of the record to keep
  std::vector<uint32_t> members;  // indices in record order, survivor included
};

// Groups grown from the links, strongest first: two groups join only when every member of
// the group whose survivor gives way matches the joined group's survivor. Groups of one are
// left out; groups come in the order of their first record.
std::vector<Group> make_groups(const std::vector<Person>& persons, std::vector<Link> links,
                               double min_score);

// The survivor of two: the one with more filled fields, between equals the earlier record.
bool better_survivor(const Person& a, const Person& b);

// The whole finder over a mail file image's records that are not marked deleted.
struct Result {
  std::vector<Person> persons;
  std::vector<Group> groups;
};
Result find_matches(const std::string& mail_image, int window = default_window,
                    double min_score = link_threshold);

}  // namespace mailmatch
