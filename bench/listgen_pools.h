// Pools of names, streets and towns for the labelled CSV list generator. Surnames come first in
// rough order of frequency, so that drawing with a falling weight repeats the common ones.
#pragma once

#include <string>
#include <vector>

struct ListgenTown {
  const char* city;
  const char* state;
  const char* zip;  // the first ZIP of the town; nearby ones differ in the last two digits
};

const std::vector<std::string>& listgen_surnames();
const std::vector<std::string>& listgen_male_names();
const std::vector<std::string>& listgen_female_names();
const std::vector<std::string>& listgen_street_names();
const std::vector<std::string>& listgen_street_types();  // "Street", "St", "Avenue", ...
const std::vector<std::string>& listgen_second_lines();  // "Apt", "Suite", "Unit", "PO Box"
const std::vector<ListgenTown>& listgen_towns();
