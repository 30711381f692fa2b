// A spreadsheet's export through init and twinsift, end to end: a name written with leading
// blanks and an address with a blank run pair with the same entry written plainly, the empty
// row makes no record, and the header bar dates the list the day it was made.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "e2e/mailtool_run.h"
#include "support/process.h"

namespace {

using namespace e2e;

// "Date 4 JAN 2027": today as the header bar writes a date.
std::string dated_today() {
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return "Date " + std::to_string(t.tm_mday) + " " + months[t.tm_mon] + " " +
         std::to_string(t.tm_year + 1900);
}

TEST(ImportEndToEnd, ASpreadsheetExportPairsItsDuplicatesInTwinsift) {
  TempFolder f;
  f.write("club.csv",
          "\xEF\xBB\xBFSurname,Given Name,Street Address,Town,State,Postcode,Tel\r\n"
          "White,Ann,12 Oak Ave,Salem,OR,97301,+1 503 555 0199\r\n"
          ",,,,,,\r\n"
          "\"  White\",Ann,\"12  Oak Ave\",Salem,OR,97301,(503) 555-0199\r\n"
          "Green,Bob,5 Elm St,Dayton,OH,45402,937.555.0100\r\n");
  e2e::tool({"init", "club.csv", "club", "--select", "zip"}, f.path());
  // The zip key pass, List, Disk File; a key for the file message and one for "Done. ".
  ProcessResult r = run_process({twinsift}, "Z\r" + right + right + "\r  ", f.path() + "/club");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("KEY FILE: KYZ / MAIL.DAT / " + dated_today() + " / 3 records"),
            std::string::npos)
      << r.out;
  std::string list = f.read("club/DUPELIST.TXT");
  EXPECT_EQ(list.rfind("1      White, Ann   \r\n2      12 Oak Ave ", 0), 0u) << list;
  EXPECT_NE(list.find("\r\n2      White, Ann   \r\n3      12 Oak Ave "), std::string::npos) << list;
  EXPECT_NE(list.find("(503)555-0199"), std::string::npos) << list;
  EXPECT_EQ(list.find("Green"), std::string::npos) << list;
}

}  // namespace
