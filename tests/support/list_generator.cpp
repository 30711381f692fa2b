// Building labelled lists: a deterministic random stream per seed, people drawn from name,
// street and town pools (surnames by a skewed frequency, so some are common), and copies
// made with one to three entry errors each.
#include "support/list_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace listgen {
namespace {

// Makes address lists in which the person behind every record is known, so that duplicate finding
// can be measured. One Rng is passed by reference through all the steps: make_people builds the
// originals, generate adds damaged copies of them through entry_error, and a final shuffle mixes
// the two. Entries and person numbers travel in parallel vectors, and truth_csv and true_pairs
// work from the person numbers alone. Because the steps share one random stream, adding, removing
// or moving a draw, or resizing a pool, changes what follows for the same seed.
const char* const first_names[] = {
    "James",     "Mary",      "John",      "Patricia", "Robert",     "Jennifer",  "Michael",
    "Linda",     "William",   "Elizabeth", "David",    "Barbara",    "Richard",   "Susan",
    "Joseph",    "Jessica",   "Thomas",    "Sarah",    "Charles",    "Karen",     "Christopher",
    "Nancy",     "Daniel",    "Lisa",      "Matthew",  "Betty",      "Anthony",   "Margaret",
    "Mark",      "Sandra",    "Donald",    "Ashley",   "Steven",     "Kimberly",  "Paul",
    "Emily",     "Andrew",    "Donna",     "Joshua",   "Michelle",   "Kenneth",   "Dorothy",
    "Kevin",     "Carol",     "Brian",     "Amanda",   "George",     "Melissa",   "Edward",
    "Deborah",   "Ronald",    "Stephanie", "Timothy",  "Rebecca",    "Jason",     "Sharon",
    "Jeffrey",   "Laura",     "Ryan",      "Cynthia",  "Jacob",      "Kathleen",  "Gary",
    "Amy",       "Nicholas",  "Shirley",   "Eric",     "Angela",     "Jonathan",  "Helen",
    "Stephen",   "Anna",      "Larry",     "Brenda",   "Justin",     "Pamela",    "Scott",
    "Nicole",    "Brandon",   "Emma",      "Benjamin", "Samantha",   "Samuel",    "Katherine",
    "Gregory",   "Christine", "Frank",     "Debra",    "Alexander",  "Rachel",    "Raymond",
    "Catherine", "Patrick",   "Carolyn",   "Jack",     "Janet",      "Dennis",    "Ruth",
    "Jerry",     "Maria",     "Tyler",     "Heather",  "Aaron",      "Diane",     "Jose",
    "Virginia",  "Adam",      "Julie",     "Henry",    "Joyce",      "Nathan",    "Victoria",
    "Douglas",   "Olivia",    "Zachary",   "Kelly",    "Peter",      "Christina", "Kyle",
    "Lauren",    "Walter",    "Joan",      "Ethan",    "Evelyn",     "Jeremy",    "Judith",
    "Harold",    "Megan",     "Keith",     "Cheryl",   "Christian",  "Andrea",    "Roger",
    "Hannah",    "Noah",      "Martha",    "Gerald",   "Jacqueline", "Carl",      "Frances",
    "Terry",     "Gloria",    "Sean",      "Ann",      "J\x81rgen",  "Ren\x82",   "Zo\x89",
    "Bj\x94rn",  "Jos\x82",   "Ana",       "Eva",      "Ian",        "Al",        "Jo",
    "Lee",       "Ed"};

// The order matters: pick_skewed favours the front, so a name added at the end becomes one of the
// rarest. Two names are split into adjacent literals because a hex escape swallows every hex digit
// after it; without the split, the d and e that follow would be read as part of the character
// code.
const char* const last_names[] = {"Smith",
                                  "Johnson",
                                  "Williams",
                                  "Brown",
                                  "Jones",
                                  "Garcia",
                                  "Miller",
                                  "Davis",
                                  "Rodriguez",
                                  "Martinez",
                                  "Hernandez",
                                  "Lopez",
                                  "Gonzalez",
                                  "Wilson",
                                  "Anderson",
                                  "Thomas",
                                  "Taylor",
                                  "Moore",
                                  "Jackson",
                                  "Martin",
                                  "Lee",
                                  "Perez",
                                  "Thompson",
                                  "White",
                                  "Harris",
                                  "Sanchez",
                                  "Clark",
                                  "Ramirez",
                                  "Lewis",
                                  "Robinson",
                                  "Walker",
                                  "Young",
                                  "Allen",
                                  "King",
                                  "Wright",
                                  "Scott",
                                  "Torres",
                                  "Nguyen",
                                  "Hill",
                                  "Flores",
                                  "Green",
                                  "Adams",
                                  "Nelson",
                                  "Baker",
                                  "Hall",
                                  "Rivera",
                                  "Campbell",
                                  "Mitchell",
                                  "Carter",
                                  "Roberts",
                                  "Gomez",
                                  "Phillips",
                                  "Evans",
                                  "Turner",
                                  "Diaz",
                                  "Parker",
                                  "Cruz",
                                  "Edwards",
                                  "Collins",
                                  "Reyes",
                                  "Stewart",
                                  "Morris",
                                  "Morales",
                                  "Murphy",
                                  "Cook",
                                  "Rogers",
                                  "Gutierrez",
                                  "Ortiz",
                                  "Morgan",
                                  "Cooper",
                                  "Peterson",
                                  "Bailey",
                                  "Reed",
                                  "Kelly",
                                  "Howard",
                                  "Ramos",
                                  "Kim",
                                  "Cox",
                                  "Ward",
                                  "Richardson",
                                  "Watson",
                                  "Brooks",
                                  "Chavez",
                                  "Wood",
                                  "James",
                                  "Bennett",
                                  "Gray",
                                  "Mendoza",
                                  "Ruiz",
                                  "Hughes",
                                  "Price",
                                  "Alvarez",
                                  "Castillo",
                                  "Sanders",
                                  "Patel",
                                  "Myers",
                                  "Long",
                                  "Ross",
                                  "Foster",
                                  "Jimenez",
                                  "Powell",
                                  "Jenkins",
                                  "Perry",
                                  "Russell",
                                  "Sullivan",
                                  "Bell",
                                  "Coleman",
                                  "Butler",
                                  "Henderson",
                                  "Barnes",
                                  "Gonzales",
                                  "Fisher",
                                  "Vasquez",
                                  "Simmons",
                                  "Romero",
                                  "Jordan",
                                  "Patterson",
                                  "Alexander",
                                  "Hamilton",
                                  "Graham",
                                  "Reynolds",
                                  "Griffin",
                                  "Wallace",
                                  "Moreno",
                                  "West",
                                  "Cole",
                                  "Hayes",
                                  "Bryant",
                                  "Herrera",
                                  "Gibson",
                                  "Ellis",
                                  "Tran",
                                  "Medina",
                                  "Aguilar",
                                  "Stevens",
                                  "Murray",
                                  "Ford",
                                  "Castro",
                                  "Marshall",
                                  "Owens",
                                  "Harrison",
                                  "Fernandez",
                                  "McDonald",
                                  "Woods",
                                  "Washington",
                                  "Kennedy",
                                  "Wells",
                                  "Vargas",
                                  "Henry",
                                  "Chen",
                                  "Freeman",
                                  "Webb",
                                  "Tucker",
                                  "Guzman",
                                  "Burns",
                                  "Crawford",
                                  "Olson",
                                  "Simpson",
                                  "Porter",
                                  "Hunter",
                                  "Gordon",
                                  "Mendez",
                                  "Silva",
                                  "Shaw",
                                  "Snyder",
                                  "Mason",
                                  "Dixon",
                                  "Munoz",
                                  "Hunt",
                                  "Hicks",
                                  "Holmes",
                                  "Palmer",
                                  "Wagner",
                                  "Black",
                                  "Robertson",
                                  "Boyd",
                                  "O'Brien",
                                  "M\x81ller",
                                  "Schr\x94"
                                  "der",
                                  "Nu\xa4"
                                  "ez",
                                  "St-Pierre",
                                  "Van Dyke",
                                  "Ng",
                                  "Li",
                                  "Fox",
                                  "Day",
                                  "Wu",
                                  "Ali",
                                  "Kowalski",
                                  "Nakamura",
                                  "Andersson",
                                  "Olsen"};

const char* const street_names[] = {
    "Main",     "Oak",       "Pine",     "Maple",    "Cedar",   "Elm",      "Washington",
    "Lake",     "Hill",      "Walnut",   "Spring",   "North",   "Ridge",    "Church",
    "Willow",   "Park",      "Mill",     "Sunset",   "Jackson", "Highland", "River",
    "Cherry",   "Center",    "Forest",   "Franklin", "Lincoln", "Madison",  "Meadow",
    "Chestnut", "Jefferson", "Adams",    "Broad",    "Market",  "Union",    "Prospect",
    "Grove",    "Water",     "Liberty",  "Railroad", "Valley",  "Hickory",  "Birch",
    "Dogwood",  "Laurel",    "Sycamore", "Magnolia", "Poplar",  "Holly",    "Harbor",
    "Bay",      "Front",     "School",   "Bridge",   "College", "Academy",  "Garden",
    "Wood",     "King",      "Queen",    "Victoria", "Orchard", "Fairview", "Greenwood",
    "Lakeview"};
// Long and short forms stand side by side as separate choices, so a list mixes "Street" and "St"
// even before errors are made.
const char* const street_kinds[] = {"Street", "St",  "Avenue",    "Ave",    "Road",  "Rd",
                                    "Drive",  "Dr",  "Lane",      "Ln",     "Court", "Ct",
                                    "Place",  "Way", "Boulevard", "Terrace"};

// The zip is a plain number, the lowest one used for the town. Leading zeros are left off, since
// 01103 would be an octal literal in C++; zip_of puts them back.
struct Town {
  const char *name, *state;
  int zip;
};
// Some names occur in two states, such as Springfield and Portland, so a city alone does not
// settle the place.
const Town towns[] = {
    {"Springfield", "IL", 62701}, {"Springfield", "MA", 1103},  {"Franklin", "TN", 37064},
    {"Greenville", "SC", 29601},  {"Clinton", "IA", 52732},     {"Madison", "WI", 53703},
    {"Georgetown", "TX", 78626},  {"Salem", "OR", 97301},       {"Fairview", "NJ", 7022},
    {"Riverside", "CA", 92501},   {"Bristol", "CT", 6010},      {"Dover", "DE", 19901},
    {"Auburn", "AL", 36830},      {"Oxford", "MS", 38655},      {"Ashland", "KY", 41101},
    {"Burlington", "VT", 5401},   {"Manchester", "NH", 3101},   {"Milton", "MA", 2186},
    {"Newport", "RI", 2840},      {"Jackson", "MS", 39201},     {"Lexington", "KY", 40507},
    {"Arlington", "VA", 22201},   {"Centerville", "OH", 45459}, {"Marion", "IN", 46952},
    {"Winchester", "VA", 22601},  {"Kingston", "NY", 12401},    {"Hudson", "NY", 12534},
    {"Troy", "NY", 12180},        {"Columbia", "MO", 65201},    {"Portland", "ME", 4101},
    {"Portland", "OR", 97201},    {"Albany", "GA", 31701},      {"Athens", "GA", 30601},
    {"Canton", "OH", 44702},      {"Dayton", "OH", 45402},      {"Eugene", "OR", 97401},
    {"Boulder", "CO", 80302},     {"Provo", "UT", 84601},       {"Reno", "NV", 89501},
    {"Tempe", "AZ", 85281},       {"Santa Fe", "NM", 87501},    {"Bismarck", "ND", 58501},
    {"Sioux Falls", "SD", 57104}, {"Lincoln", "NE", 68508},     {"Topeka", "KS", 66603},
    {"Duluth", "MN", 55802},      {"St. Cloud", "MN", 56301},   {"Fort Wayne", "IN", 46802},
    {"Ann Arbor", "MI", 48104},   {"Green Bay", "WI", 54301},   {"Peoria", "IL", 61602}};
const char* const line2_kinds[] = {"Apt", "Apt.", "Suite", "Unit", "#", "Floor"};
const char* const companies[] = {"Acme Supply",      "Northwind Traders", "Blue Ridge Farms",
                                 "City Hardware",    "Lakeside Dental",   "Harbor Books",
                                 "Summit Insurance", "Oak Tree Bakery"};

// The single source of chance for a list. The engine's output is fixed by the C++ standard, but
// the real distribution and std::shuffle are left to the library, so another standard library may
// give another list for the same seed.
struct Rng {
  std::mt19937 gen;
  explicit Rng(uint32_t seed) : gen(seed) {}
  // Gives 0 to n - 1. n must be above zero, as the remainder by zero is undefined.
  int below(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen) < p; }
  // The pool size comes from the array type, so this takes real arrays and not pointers. The
  // result refers into the pool and lives only as long as the pool does.
  template <class T, size_t N>
  const T& pick(const T (&pool)[N]) {
    return pool[below(static_cast<int>(N))];
  }
  // A skewed pick: low indices far more often, as surnames are in a real population.
  template <class T, size_t N>
  const T& pick_skewed(const T (&pool)[N]) {
    // Raising u to 2.2 pushes it towards zero: u = 0.5 gives about 0.218, so half of all picks
    // fall in the first 22 percent of the pool. The remainder by N keeps the index inside the
    // array should rounding bring the product up to N.
    double u = std::uniform_real_distribution<double>(0, 1)(gen);
    return pool[static_cast<size_t>(std::pow(u, 2.2) * N) % N];
  }
};

// A surname of the long tail, made of syllables: most surnames of a real list are rare.
std::string rare_surname(Rng& r) {
  // With 20 starts, 10 middles and 15 ends there are 3000 combinations, for example "Bal" + "an" +
  // "ski" = "Balanski".
  static const char* const starts[] = {"Kor", "Bal", "Mar", "Fen", "Hol", "Dra", "Wes",
                                       "Tur", "Pel", "Gar", "Lun", "Ost", "Vel", "Cra",
                                       "Bro", "Sil", "Nor", "Ash", "Ell", "Rad"};
  static const char* const middles[] = {"", "an", "er", "ov", "in", "el", "ow", "ig", "and", "ett"};
  static const char* const ends[] = {"ski", "son",   "berg", "ley", "man", "ton", "ford", "ez",
                                     "ic",  "field", "wood", "er",  "s",   "ner", "dale"};
  return std::string(r.pick(starts)) + r.pick(middles) + r.pick(ends);
}

// Four in ten surnames are built from syllables; the rest come from the skewed pool, where repeats
// among unrelated people are frequent.
std::string surname(Rng& r) {
  return r.chance(0.4) ? rare_surname(r) : std::string(r.pick_skewed(last_names));
}

// The first three letters, ASCII case folded (a PC accented letter counts as one).
std::string first_letters(const std::string& name) {
  // A name shorter than three letters comes back whole, so "Al" gives "AL" and does not match the
  // "ALE" of Alexander, while Christine and Christina both give "CHR".
  std::string out;
  for (size_t i = 0; i < name.size() && out.size() < 3; ++i)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return out;
}

// The house number stays an int so that a neighbour's can be worked out by adding to it. The town
// points into the static towns table and is not owned.
struct Address {
  int house;
  std::string street, line2;
  const Town* town;
};

Address new_address(Rng& r) {
  Address a;
  // Half the addresses draw from 1 to 200 and half from 1 to 9999, so low numbers are much more
  // common than an even spread would make them.
  a.house = 1 + r.below(r.chance(0.5) ? 200 : 9999);
  a.street = std::string(r.pick(street_names)) + " " + r.pick(street_kinds);
  // A quarter of the addresses get a second line such as "Suite 12", numbered 1 to 40.
  a.line2 = r.chance(0.25)
                ? std::string(r.pick(line2_kinds)) + " " + std::to_string(1 + r.below(40))
                : "";
  // pick returns a reference to the table's own element, so this address stays valid after the
  // function returns.
  a.town = &r.pick(towns);
  return a;
}

// Adds 0 to 11 to the town's number and pads to five digits: 1103 with a draw of 5 gives "01108".
// Two calls for one town can differ, so a household calls it once and shares the result. The
// remainder holds the text to five digits, which the small buffer relies on.
std::string zip_of(const Town* t, Rng& r) {
  char z[8];
  std::snprintf(z, sizeof z, "%05d", (t->zip + r.below(12)) % 100000);
  return z;
}

// The zip and surname are passed in, so that members of a household can share them. The first
// name, phone and company are drawn anew on each call, so two people at one address usually have
// different phones or none.
mailbuild::Entry person_at(Rng& r, const Address& a, const std::string& zip,
                           const std::string& last) {
  mailbuild::Entry e;
  e.last = last;
  e.first = r.pick(first_names);
  e.address1 = std::to_string(a.house) + " " + a.street;
  e.address2 = a.line2;
  e.city = a.town->name;
  e.state = a.town->state;
  e.zip = zip;
  // About four in ten people have no phone. Both drawn parts start high enough, at 200 and 1000,
  // to keep a fixed width without padding.
  if (r.chance(0.6))
    e.phone = std::to_string(200 + r.below(800)) + "-555-" + std::to_string(1000 + r.below(9000));
  if (r.chance(0.1)) e.company = r.pick(companies);
  return e;
}

// The people: single households, families at one address, Jr and Sr, neighbours on one
// street, and namesakes of earlier people elsewhere.
std::vector<mailbuild::Entry> make_people(Rng& r, int n) {
  std::vector<mailbuild::Entry> people;
  // A round adds one head and perhaps some related people, so the count can pass n before the loop
  // ends.
  while (static_cast<int>(people.size()) < n) {
    Address a = new_address(r);
    std::string zip = zip_of(a.town, r);
    mailbuild::Entry head = person_at(r, a, zip, surname(r));
    people.push_back(head);
    // Of ten equal values, 0 to 2 make a family, 3 a father and son, 4 a neighbour and 5 a
    // namesake. The rest leave the head living alone, as does 5 while there are ten people or
    // fewer.
    int kind = r.below(10);
    if (kind < 3) {  // a family: the same surname and address, other first names
      // The head's name goes in first, so the others are kept apart from it as well as from each
      // other.
      std::vector<std::string> firsts = {head.first};
      // One to three members are tried. One that is turned down below is not drawn again, so a
      // family may end up smaller or as the head alone.
      for (int k = 1 + r.below(3); k > 0; --k) {
        mailbuild::Entry m = person_at(r, a, zip, head.last);
        // Parents do not give two children names that differ by an accent or a letter
        // (José and Jose, Ann and Ana): no two first names of a family start alike.
        auto alike = [&](const std::string& other) {
          return first_letters(other) == first_letters(m.first);
        };
        if (std::any_of(firsts.begin(), firsts.end(), alike)) continue;
        firsts.push_back(m.first);
        people.push_back(m);
      }
    } else if (kind == 3) {  // father and son
      // The son is a full copy, with the same phone and company, so only the suffix tells the two
      // apart. "Sr" is added to the father's record in people and not to head, so the son cannot
      // inherit it.
      mailbuild::Entry son = head;
      // One choice serves both men: in three of ten pairs the suffix is in the surname field, as
      // "Smith Sr" and "Smith Jr", otherwise in the first name.
      bool in_last = r.chance(0.3);
      (in_last ? people.back().last : people.back().first) += " Sr";
      (in_last ? son.last : son.first) += r.chance(0.8) ? " Jr" : " II";
      people.push_back(son);
    } else if (kind == 4) {  // neighbours a few doors along
      Address b = a;
      // Moves 2, 4 or 6 numbers up, which keeps odd or even and so the same side of the street: 12
      // becomes 14, 16 or 18.
      b.house = a.house + 2 * (1 + r.below(3));
      b.line2.clear();
      // Half of these neighbours also share the surname. They are still separate people, close
      // enough to tempt a matcher into a false pair.
      people.push_back(person_at(r, b, zip, r.chance(0.5) ? head.last : surname(r)));
    } else if (kind == 5 && people.size() > 10) {  // a namesake of someone elsewhere
      // The zip and surname are left blank here because they are filled in a few lines below.
      mailbuild::Entry twin = person_at(r, new_address(r), "", "");
      // The range leaves out the last element, which is this round's head, so the name comes from
      // an earlier round. The reference must not be used after the push_back below, which may move
      // the vector's storage.
      const mailbuild::Entry& other = people[r.below(static_cast<int>(people.size()) - 1)];
      twin.first = other.first;
      twin.last = other.last;
      twin.zip = zip_of(&r.pick(towns), r);
      people.push_back(twin);
    }
  }
  // Cuts what the last round added too much: with n = 100 and 99 people so far, a head and three
  // relatives make 103, and three are dropped. The cut can take a son and leave his father's "Sr"
  // standing. n must not be negative, as resize takes an unsigned size.
  people.resize(n);
  return people;
}

// ---- entry errors ----

const char* const keyboard_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

// Gives the key to the left or right on the same row, in the case of the original letter.
// Characters that are on none of the rows, such as digits, blanks and accented letters, come back
// unchanged.
char neighbour_key(Rng& r, char c) {
  // Setting this bit turns A to Z into a to z. No digit or accented byte becomes a letter by it,
  // so only real letters are found in the rows.
  char lower = static_cast<char>(c | 0x20);
  for (const char* row : keyboard_rows)
    for (int i = 0; row[i]; ++i)
      if (row[i] == lower) {
        int j = i + (r.chance(0.5) ? 1 : -1);
        // At the end of a row the step is mirrored: q at 0 would go to -1 and takes 1, which is w;
        // p at 9 would go to the terminator at 10 and takes 8, which is o. The test for a negative
        // j must come first, as it guards row[j].
        if (j < 0 || !row[j]) j = i - (j - i);
        char k = row[j];
        // 32 is the distance between small and capital letters in ASCII.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(k - 32) : k;
      }
  return c;
}

// Replaces, drops, doubles or adds one character. Where neighbour_key has no neighbour to offer,
// as for a digit, the replacement changes nothing and the addition becomes a doubling. Texts
// shorter than two characters are left alone.
void typo(Rng& r, std::string& s) {
  if (s.size() < 2) return;
  // Starts at 1, so the first character is never hit. In "Smith" a position of 2 gives "Smth" when
  // dropped and "Smiith" when doubled.
  size_t at = 1 + r.below(static_cast<int>(s.size()) - 1);
  switch (r.below(4)) {
    case 0: s[at] = neighbour_key(r, s[at]); break;
    case 1: s.erase(at, 1); break;
    case 2: s.insert(at, 1, s[at]); break;
    default: s.insert(at, 1, neighbour_key(r, s[at])); break;
  }
}

// Unlike typo this can move the first letter: "Smith" becomes "mSith" at position 0. Two equal
// neighbours, as in "Lee", swap without a visible change.
void swap_letters(Rng& r, std::string& s) {
  if (s.size() < 3) return;
  size_t at = r.below(static_cast<int>(s.size()) - 1);
  std::swap(s[at], s[at + 1]);
}

// What a scanner reads wrongly.
void ocr(Rng& r, std::string& s) {
  static const char* const pairs[][2] = {{"O", "0"},  {"o", "0"}, {"l", "1"},  {"I", "1"},
                                         {"S", "5"},  {"B", "8"}, {"m", "rn"}, {"rn", "m"},
                                         {"d", "cl"}, {"e", "c"}, {"0", "O"},  {"1", "l"},
                                         {"5", "S"},  {"8", "B"}, {"h", "b"}};
  // Draws up to eight pairs and applies the first one whose left side occurs in the text, with
  // case counting. The limit ends the search for a text that holds few or none of them; such a
  // text gets a typo instead.
  for (int tries = 0; tries < 8; ++tries) {
    const auto& p = r.pick(pairs);
    size_t at = s.find(p[0]);
    if (at == std::string::npos) continue;
    // The two sides may differ in length, so the length removed is that of the left one: "Barnes"
    // with "rn" to "m" becomes "Bames".
    s.replace(at, std::string(p[0]).size(), p[1]);
    return;
  }
  typo(r, s);
}

// A digit of a number wrong, or two neighbouring digits swapped.
void digit_error(Rng& r, std::string& s) {
  // Holds positions and not values, so that digits can be found between other characters, as in
  // "12 Oak St", and changed in place.
  std::vector<size_t> digits;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') digits.push_back(i);
  // An earlier error may have cleared the field or moved the number elsewhere; below must not be
  // called with zero.
  if (digits.empty()) return;
  size_t k = r.below(static_cast<int>(digits.size()));
  // A swap needs the next digit to stand directly beside this one and to differ from it, or
  // nothing would change. In "110 Oak" the first 1 cannot swap, but the second can, giving "101
  // Oak". The bound is tested first, since it guards digits[k + 1].
  bool can_swap =
      k + 1 < digits.size() && digits[k + 1] == digits[k] + 1 && s[digits[k]] != s[digits[k] + 1];
  if (can_swap && r.chance(0.5)) {
    std::swap(s[digits[k]], s[digits[k] + 1]);
    return;
  }
  char& c = s[digits[k]];
  // Adds 1 to 9 and wraps at ten, so the digit always changes: 7 with a draw of 4 becomes (7 + 5)
  // % 10 = 2.
  c = static_cast<char>('0' + (c - '0' + 1 + r.below(9)) % 10);
}

// Surname and first name are listed twice as a weight: each is hit in two of six draws, the street
// line and the city in one of six. The pointer leads into e and must not outlive it.
std::string* text_field(Rng& r, mailbuild::Entry& e) {
  std::string* fields[] = {&e.last, &e.last, &e.first, &e.first, &e.address1, &e.city};
  return r.pick(fields);
}

// Makes one error of ten equally likely kinds, in place. Repeated calls build on each other, so a
// later one may hit the same field or undo an earlier one, as two name swaps do. Some draws change
// nothing, for instance when the chosen field is already empty, so a copy can end up equal to its
// original.
void entry_error(Rng& r, mailbuild::Entry& e) {
  switch (r.below(10)) {
    case 0: typo(r, *text_field(r, e)); break;
    case 1: swap_letters(r, *text_field(r, e)); break;
    case 2: std::swap(e.first, e.last); break;
    case 3: {  // a value left out
      // The surname field is not in this list, though an earlier swap may have put the surname
      // into first, where it can be cleared.
      std::string* fields[] = {&e.first,    &e.address1, &e.city, &e.zip,
                               &e.address2, &e.phone,    &e.state};
      r.pick(fields)->clear();
      break;
    }
    case 4: digit_error(r, e.address1); break;
    case 5: digit_error(r, e.zip); break;
    case 6:
      // A filled second line is always swapped with the first. An empty one is swapped half the
      // time, which leaves the street in address2 and address1 empty; otherwise the street line
      // gets a typo.
      if (!e.address2.empty() || r.chance(0.5))
        std::swap(e.address1, e.address2);
      else
        typo(r, e.address1);
      break;
    case 7: ocr(r, *text_field(r, e)); break;
    // Here digits turn into letters, for example "62701" into "627O1", so a zip in the finished
    // list need not be numeric.
    case 8: ocr(r, r.chance(0.5) ? e.zip : e.address1); break;
    default:  // case typed otherwise
      for (char& c : *text_field(r, e))
        c = static_cast<char>(r.chance(0.5) ? std::toupper(c) : std::tolower(c));
      break;
  }
}

}  // namespace

// Gives o.records entries, or o.people if that is more: 1000 people and 1500 records mean 500
// copies. When copies are wanted there must be at least one person, since below cannot take zero.
List generate(const Options& o) {
  Rng r(o.seed);
  std::vector<mailbuild::Entry> people = make_people(r, o.people);
  List list;
  for (int p = 0; p < o.people; ++p) {
    list.entries.push_back(people[p]);
    // A person's number is the index in people. Copies below carry the number of their original,
    // and that is all that ties them together.
    list.person.push_back(p);
  }
  // Copies: a few people have many, most have one or none.
  while (static_cast<int>(list.entries.size()) < o.records) {
    // Three in ten copies go to the first fifth of the people, the others to anyone. With 1000
    // people the first 200 thus get 0.3 + 0.7 * 0.2 = 44 percent of the copies. The max keeps the
    // range above zero when there are fewer than five people.
    int p = r.chance(0.3) ? r.below(std::max(1, o.people / 5)) : r.below(o.people);
    // Starts from the undamaged original each time, so errors do not pile up from one copy to the
    // next.
    mailbuild::Entry copy = people[p];
    for (int errors = 1 + r.below(3); errors > 0; --errors) entry_error(r, copy);
    list.entries.push_back(copy);
    list.person.push_back(p);
  }
  // Shuffled, so that copies are not next to their originals in file order.
  std::vector<size_t> order(list.entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Shuffles indices instead of entries, so that one order can be applied to both vectors.
  // Shuffling them separately would part the records from their persons.
  std::shuffle(order.begin(), order.end(), r.gen);
  List shuffled;
  for (size_t i : order) {
    shuffled.entries.push_back(list.entries[i]);
    shuffled.person.push_back(list.person[i]);
  }
  return shuffled;
}

// Records are numbered from 1 by their place in the list, while persons keep their numbers from 0:
// persons {4, 0} give the rows "1,4" and "2,0". An empty list gives the heading alone.
std::string truth_csv(const List& list) {
  std::string s = "record,person\n";
  for (size_t i = 0; i < list.person.size(); ++i)
    s += std::to_string(i + 1) + "," + std::to_string(list.person[i]) + "\n";
  return s;
}

// Counts the pairs of records that belong to one person, which is the number a perfect search
// would find. The count array runs up to the highest person number, so gaps do no harm. The test
// for an empty list is needed because max_element would return the end, which must not be read.
long true_pairs(const List& list) {
  std::vector<long> per(
      list.person.empty() ? 0 : *std::max_element(list.person.begin(), list.person.end()) + 1);
  for (int p : list.person) ++per[p];
  long n = 0;
  // A person with k records makes k * (k - 1) / 2 pairs: persons {0, 1, 0, 0} give counts 3 and 1,
  // so 3 + 0 = 3. Someone without a copy adds nothing.
  for (long k : per) n += k * (k - 1) / 2;
  return n;
}

}  // namespace listgen
