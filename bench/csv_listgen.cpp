// csv_listgen: writes a labelled name-and-address list as CSV, the way a spreadsheet exports it,
// and its truth: which person each row belongs to and which entry errors its copy carries.
//
//   csv_listgen --records N --people P [--seed S] [--layout plain|split] [--no-households]
//               CSVFILE TRUTHFILE
//
// People live alone or in households (one surname and address, different first names, fathers
// and sons of one name told apart by Jr and Sr); some share a name with someone in another town,
// some live a few doors from someone on one street. Some people get 1 to 4 extra rows, each a
// copy of their own row with 0 to 3 entry errors. Rows are shuffled; the truth names them by row
// number from 1, as the mail file made from the CSV numbers its records. The split layout
// writes the columns the way record-linkage data sets often do, the house number apart.
#include "listgen_errors.h"
#include "listgen_pools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Rng = std::mt19937_64;

struct Person {
  ListgenRecord row;
  int household;
  const char* relation;  // single, household, junior, namesake, neighbour
  int of;                // the person a namesake or neighbour is made from (1-based), else 0
};

struct Row {
  ListgenRecord record;
  int person;
  std::string errors;  // the entry errors of a copy, ";"-separated; empty for the first row
};

size_t pick(size_t n, Rng& rng) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
double chance(Rng& rng) { return std::uniform_real_distribution<double>(0, 1)(rng); }

// A weighted draw: the index of the weight the draw falls in.
size_t weighted(const std::vector<int>& weights, Rng& rng) {
  int total = 0;
  for (int w : weights) total += w;
  int at = static_cast<int>(pick(static_cast<size_t>(total), rng));
  for (size_t i = 0; i < weights.size(); ++i)
    if ((at -= weights[i]) < 0) return i;
  return weights.size() - 1;
}

// Surnames early in the pool are drawn more often, as common names are.
std::string draw_surname(Rng& rng) {
  const auto& pool = listgen_surnames();
  double u = chance(rng);
  return pool[static_cast<size_t>(u * u * static_cast<double>(pool.size()))];
}

std::string draw_first(bool male, Rng& rng) {
  const auto& pool = male ? listgen_male_names() : listgen_female_names();
  return pool[pick(pool.size(), rng)];
}

std::string draw_house_number(Rng& rng) {
  int digits = 1 + static_cast<int>(weighted({10, 25, 35, 25, 5}, rng));
  std::string number(1, static_cast<char>('1' + pick(9, rng)));
  while (static_cast<int>(number.size()) < digits)
    number.push_back(static_cast<char>('0' + pick(10, rng)));
  return number;
}

std::string draw_second_line(Rng& rng) {
  const auto& pool = listgen_second_lines();
  std::string unit = std::to_string(1 + pick(pick(2, rng) ? 30 : 999, rng));
  if (pick(4, rng) == 0) unit.push_back(static_cast<char>('A' + pick(6, rng)));
  return pool[pick(pool.size(), rng)] + " " + unit;
}

void place_in_town(ListgenRecord& r, Rng& rng) {
  const ListgenTown& town = listgen_towns()[pick(listgen_towns().size(), rng)];
  r.city = town.city;
  r.state = town.state;
  int zip = std::atoi(town.zip) + static_cast<int>(pick(6, rng));
  char text[8];
  std::snprintf(text, sizeof text, "%05d", zip);
  r.zip = text;
  const auto& streets = listgen_street_names();
  const auto& types = listgen_street_types();
  r.address1 = draw_house_number(rng) + " " + streets[pick(streets.size(), rng)] + " " +
               types[pick(types.size(), rng)];
  r.address2 = chance(rng) < 0.25 ? draw_second_line(rng) : "";
}

Person single_person(int household, Rng& rng) {
  Person p{{}, household, "single", 0};
  p.row.first = draw_first(pick(2, rng) == 0, rng);
  p.row.last = draw_surname(rng);
  place_in_town(p.row, rng);
  return p;
}

// Two to four people of one surname and address with different first names.
void add_household(std::vector<Person>& people, int household, size_t room, Rng& rng) {
  Person head = single_person(household, rng);
  head.relation = "household";
  size_t size = std::min(room, 2 + pick(3, rng));
  std::vector<std::string> taken;
  for (size_t i = 0; i < size; ++i) {
    Person member = head;
    do member.row.first = draw_first(pick(2, rng) == 0, rng);
    while (std::find(taken.begin(), taken.end(), member.row.first) != taken.end());
    taken.push_back(member.row.first);
    people.push_back(member);
  }
}

// A father and son of one name at one address, the son marked Jr (in the last or the first
// name), the father Sr or nothing.
void add_junior(std::vector<Person>& people, int household, Rng& rng) {
  Person father = single_person(household, rng);
  father.row.first = draw_first(true, rng);
  father.relation = "junior";
  Person son = father;
  std::string& marked = pick(2, rng) ? son.row.last : son.row.first;
  marked += pick(2, rng) ? " Jr" : " Jr.";
  if (pick(2, rng)) (&marked == &son.row.last ? father.row.last : father.row.first) += " Sr";
  people.push_back(father);
  people.push_back(son);
}

// Someone of an existing person's name in another town.
Person namesake_of(const std::vector<Person>& people, int household, Rng& rng) {
  size_t of = pick(people.size(), rng);
  const Person& other = people[of];
  Person p = single_person(household, rng);
  p.of = static_cast<int>(of + 1);
  p.row.first = other.row.first;
  p.row.last = other.row.last;
  p.relation = "namesake";
  return p;
}

// Someone a few doors from an existing person, on the same street of the same town.
Person neighbour_of(const std::vector<Person>& people, int household, Rng& rng) {
  size_t of = pick(people.size(), rng);
  const Person& other = people[of];
  Person p = single_person(household, rng);
  p.of = static_cast<int>(of + 1);
  p.relation = "neighbour";
  if (pick(7, rng) == 0) p.row.last = other.row.last;
  ListgenRecord& r = p.row;
  r.city = other.row.city;
  r.state = other.row.state;
  r.zip = other.row.zip;
  size_t blank = other.row.address1.find(' ');
  long number = std::atol(other.row.address1.c_str());
  long door = number + 2 * static_cast<long>(1 + pick(3, rng)) * (pick(2, rng) ? 1 : -1);
  if (door < 1) door = number + 2;
  r.address1 = std::to_string(door) + other.row.address1.substr(blank);
  return p;
}

// Without households every person has an address of their own (households and fathers and
// sons become single people), as in lists where nobody shares a house.
std::vector<Person> make_people(size_t count, bool households, Rng& rng) {
  std::vector<Person> people;
  int household = 0;
  while (people.size() < count) {
    double kind = chance(rng);
    ++household;
    bool room = households && count - people.size() >= 2;
    if (kind < 0.18 && room)
      add_household(people, household, count - people.size(), rng);
    else if (kind < 0.24 && room)
      add_junior(people, household, rng);
    else if (kind < 0.32 && !people.empty())
      people.push_back(namesake_of(people, household, rng));
    else if (kind < 0.42 && !people.empty())
      people.push_back(neighbour_of(people, household, rng));
    else
      people.push_back(single_person(household, rng));
  }
  return people;
}

// How many extra rows each person gets: 1 to 4 for some people, until the rows add up.
std::vector<int> extra_rows(size_t people, size_t extras, Rng& rng) {
  std::vector<int> extra(people, 0);
  std::vector<size_t> order(people);
  for (size_t i = 0; i < people; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t i = 0; i < people && extras > 0; ++i) {
    size_t n = std::min(extras, 1 + weighted({50, 25, 15, 10}, rng));
    extra[order[i]] = static_cast<int>(n);
    extras -= n;
  }
  while (extras > 0) {
    size_t i = order[pick(people, rng)];
    if (extra[i] > 0 && extra[i] < 4) {
      ++extra[i];
      --extras;
    }
  }
  return extra;
}

// Error kinds by how often a copy carries them, in the order of EntryError.
const std::vector<int> error_weights = {18, 12, 8, 14, 7, 5, 7, 5, 6, 12, 6};

Row make_copy(const Person& person, int index, Rng& rng) {
  Row copy{person.row, index, ""};
  size_t errors = weighted({5, 55, 30, 10}, rng);
  std::vector<int> weights = error_weights;
  for (size_t made = 0; made < errors;) {
    std::vector<int> now = weights;
    for (int k = 0; k < entry_error_count; ++k)
      if (!entry_error_applies(static_cast<EntryError>(k), copy.record)) now[k] = 0;
    auto kind = static_cast<EntryError>(weighted(now, rng));
    make_entry_error(kind, copy.record, rng);
    weights[static_cast<int>(kind)] = 0;
    copy.errors += std::string(copy.errors.empty() ? "" : ";") + entry_error_name(kind);
    ++made;
  }
  if (copy.errors.empty()) copy.errors = "exact";
  if (chance(rng) < 0.2) listgen_upper_case(copy.record);
  return copy;
}

std::vector<Row> make_rows(std::vector<Person>& people, size_t records, Rng& rng) {
  std::vector<Row> rows;
  std::vector<int> extra = extra_rows(people.size(), records - people.size(), rng);
  for (size_t i = 0; i < people.size(); ++i) {
    if (chance(rng) < 0.15) listgen_upper_case(people[i].row);
    rows.push_back({people[i].row, static_cast<int>(i + 1), ""});
    for (int k = 0; k < extra[i]; ++k)
      rows.push_back(make_copy(people[i], static_cast<int>(i + 1), rng));
  }
  std::shuffle(rows.begin(), rows.end(), rng);
  return rows;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// One row in the plain layout: the house number and street in one column.
void write_plain_row(std::ostream& out, const ListgenRecord& r) {
  out << csv_field(r.first) << ',' << csv_field(r.last) << ',' << csv_field(r.address1) << ','
      << csv_field(r.address2) << ',' << csv_field(r.city) << ',' << r.state << ',' << r.zip
      << "\r\n";
}

// One row in the split layout of record-linkage data sets: an id, the house number in a column
// of its own (taken from the front of the first line), the town as suburb, postcode before state.
void write_split_row(std::ostream& out, size_t id, const ListgenRecord& r) {
  size_t digits = r.address1.find_first_not_of("0123456789");
  bool numbered = digits != 0 && digits != std::string::npos && r.address1[digits] == ' ';
  std::string number = numbered ? r.address1.substr(0, digits) : "";
  std::string street = numbered ? r.address1.substr(digits + 1) : r.address1;
  out << "rec-" << id << ',' << csv_field(r.first) << ',' << csv_field(r.last) << ',' << number
      << ',' << csv_field(street) << ',' << csv_field(r.address2) << ',' << csv_field(r.city) << ','
      << r.zip << ',' << r.state << "\r\n";
}

bool write_list(const char* path, const std::vector<Row>& rows, bool split) {
  std::ofstream out(path, std::ios::binary);
  out << (split ? "rec_id,given_name,surname,street_number,address_1,address_2,suburb,postcode,"
                  "state\r\n"
                : "First Name,Last Name,Address,Address 2,City,State,Zip\r\n");
  for (size_t i = 0; i < rows.size(); ++i) {
    if (split)
      write_split_row(out, i + 1, rows[i].record);
    else
      write_plain_row(out, rows[i].record);
  }
  return static_cast<bool>(out.flush());
}

bool write_truth(const char* path, const std::vector<Row>& rows,
                 const std::vector<Person>& people) {
  std::ofstream out(path, std::ios::binary);
  out << "record,person,household,relation,of,errors\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const Person& p = people[static_cast<size_t>(rows[i].person - 1)];
    out << i + 1 << ',' << rows[i].person << ',' << p.household << ',' << p.relation << ',' << p.of
        << ',' << rows[i].errors << '\n';
  }
  return static_cast<bool>(out.flush());
}

int usage(int status) {
  (status ? std::cerr : std::cout) << "usage: csv_listgen --records N --people P [--seed S] "
                                      "[--layout plain|split] [--no-households]\n"
                                   << "                   CSVFILE TRUTHFILE\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  size_t records = 0, people = 0;
  unsigned long long seed = 1;
  std::vector<const char*> files;
  bool split = false, households = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") return usage(0);
    if (arg == "--no-households") {
      households = false;
      continue;
    }
    if (arg == "--layout" && i + 1 < argc) {
      std::string layout = argv[++i];
      if (layout != "plain" && layout != "split") return usage(2);
      split = layout == "split";
      continue;
    }
    if ((arg == "--records" || arg == "--people" || arg == "--seed") && i + 1 < argc) {
      unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
      if (arg == "--seed")
        seed = value;
      else
        (arg == "--records" ? records : people) = static_cast<size_t>(value);
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2 || people == 0 || records < people || records > 5 * people) return usage(2);
  Rng rng(seed);
  std::vector<Person> persons = make_people(people, households, rng);
  std::vector<Row> rows = make_rows(persons, records, rng);
  if (!write_list(files[0], rows, split) || !write_truth(files[1], rows, persons)) {
    std::cerr << "csv_listgen: " << files[0] << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  return 0;
}
