// Labelled test lists for the near-match finder: people (households sharing a surname and an
// address, Jr and Sr, neighbours a few doors apart, namesakes in other towns), then copies of
// some of them with the entry errors real lists have, the person of every record kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mailtool/mailbuild.h"

namespace listgen {

struct Options {
  uint32_t seed = 1;
  int people = 2000;
  int records = 5000;  // at least `people`: the rest are copies with errors
};

struct List {
  std::vector<mailbuild::Entry> entries;  // record n is entries[n - 1]
  std::vector<int> person;                // the person of each entry
};

List generate(const Options& o);

// The truth as CSV: "record,person", one line per record.
std::string truth_csv(const List& list);

// The number of pairs of records that belong to one person.
long true_pairs(const List& list);

}  // namespace listgen
