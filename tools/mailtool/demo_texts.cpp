// The text files of the demo folder that textkit works on: an all-capitals address list
// taken from the demo list, a letter with LF line ends and stray bytes above 127, and a long
// list of one record a line to split and put together again.
#include <string>
#include <vector>

#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// Address labels as an old system printed them: capitals only, CR LF, a blank line after each.
std::string address_list(const std::vector<Entry>& list, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    const Entry& e = list[i];
    std::string label = e.first + " " + e.last + "\r\n";
    if (!e.company.empty()) label += e.company + "\r\n";
    label += e.address1 + "\r\n";
    if (!e.address2.empty()) label += e.address2 + "\r\n";
    label += e.city + ", " + e.state + " " + e.zip + "\r\n" + e.country + "\r\n\r\n";
    text += pc::ascii_upper_text(label);
  }
  return text;
}

// A note typed on another system: LF line ends, a Windows-1252 quote pair and dash, Latin-1
// accented letters, a no-break space and a stray control byte.
std::string unix_letter() {
  return "Dear friends of the club,\n"
         "\n"
         "our spring meeting moves to the caf\xe9 on Elm St \x96 the room we had\n"
         "last year is closed for repairs.  Ren\xe9"
         "e will bring the \x93new\x94 member list,\n"
         "so please send changes of address before 15\xa0"
         "March.\n"
         "\n"
         "Regards,\x7f\n"
         "J. Garc\xed"
         "a\n";
}

// One record a line, file order: long enough to split into a few parts.
std::string long_list(const std::vector<Entry>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    const Entry& e = list[i];
    text += std::to_string(i + 1) + "\t" + e.last + ", " + e.first + "\t" + e.address1 + "\t" +
            e.city + " " + e.state + " " + e.zip + "\t" + e.phone + "\r\n";
  }
  return text;
}

}  // namespace

void add_demo_texts(Files& files, const std::vector<Entry>& list) {
  files.push_back({"ADDRESS.TXT", address_list(list, 120)});
  files.push_back({"UNIX.TXT", unix_letter()});
  files.push_back({"LONG.TXT", long_list(list)});
}

}  // namespace mailbuild
