// The mailtool command line, run as a program: import with its reports, export, key files,
// init's ready folder, help and version, standard input and output, files never replaced
// without --force, and bad input refused with one message and nothing left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/process.h"
#include "tools/mailtool/mailbuild.h"

namespace {

using testsupport::ProcessResult;
using testsupport::TempFolder;

// The folder is a string literal joined to the path at compile time, so the macro must expand to a
// quoted string.
const std::string tool = TESSALY_BIN_DIR "/tools/mailtool/mailtool";

// Splits a command line of blank-separated words.
std::vector<std::string> words(const std::string& line) {
  // Runs of blanks give no empty words, and an empty line gives none at all, so mailtool(f, "")
  // runs the program with no arguments. There is no quoting: an argument that holds a blank cannot
  // be passed this way.
  std::vector<std::string> out;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

ProcessResult mailtool(const TempFolder& f, const std::string& args,
                       const std::string& input = "") {
  // The program's own path goes first, as argv[0]. The test folder is handed to the run too, so
  // the command lines can name files relative to it.
  std::vector<std::string> argv = words(args);
  argv.insert(argv.begin(), tool);
  return testsupport::run_process(argv, input, f.path());
}

// Every name in a folder, hidden ones too (a temporary file left behind shows here).
std::set<std::string> listing(const std::string& folder) {
  std::set<std::string> names;
  // A folder that cannot be opened gives an empty set, so comparing with an empty set does not
  // show that the folder exists.
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

bool exists(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  return stat(path.c_str(), &st) == 0;
}

// The header counts as one of the two rows, so this is a list of one record. The line ends are CR
// LF because an export is compared with this layout byte for byte.
const char two_rows[] =
    "Last,First,City,Zip,Select,Deleted\r\n"
    "Smith,John,NEW YORK,10027-1234,,\r\n";

// One list goes through import, check and three exports. The second record carries the awkward
// values: a name of 40 characters, a line end inside quotes, and the deletion mark.
TEST(Mailtool, ImportReportsCutsByLineAndExportGivesTheListBack) {
  TempFolder f;
  // The second record's row starts on line 3 and spans two lines (a quoted line end).
  f.write("in.csv",
          std::string(two_rows) + std::string(40, 'x') + ",\"Ann,\nJr.\",BOSTON,02134,,D\r\n");
  ProcessResult r = mailtool(f, "import in.csv MAIL.DAT");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "mailtool: in.csv: First: 1 value with line ends or tabs made blanks, first at line 3\n"
            "mailtool: in.csv: Last: 1 value cut to 34 characters, first at line 3\n");
  EXPECT_EQ(r.err.find("record"), std::string::npos)
      << "record numbers in a line report: " << r.err;
  EXPECT_NE(r.out.find("MAIL.DAT: 2 records"), std::string::npos) << r.out;
  r = mailtool(f, "check MAIL.DAT");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("sound, 2 records"), std::string::npos);
  ASSERT_EQ(mailtool(f, "export MAIL.DAT out.csv").status, 0);
  std::string back = f.read("out.csv");
  // The plain export gives back the six columns of the CSV in their order. In the second record
  // the 40 x's return as 34, the quoted line end as a blank, and the empty Select as ####, which
  // goes with the D; the first record's Select stays empty.
  EXPECT_EQ(back, "Last,First,City,Zip,Select,Deleted\r\nSmith,John,NEW YORK,10027-1234,,\r\n" +
                      std::string(34, 'x') + ",\"Ann, Jr.\",BOSTON,02134,####,D\r\n");
  ASSERT_EQ(mailtool(f, "export MAIL.DAT standard.csv --standard-columns").status, 0);
  std::string standard = f.read("standard.csv");
  // The standard columns include fields the CSV never had: three empty ones stand between First
  // and City, and one between City and Zip.
  EXPECT_NE(standard.find("Smith,John,,,,NEW YORK,,10027-1234,"), std::string::npos) << standard;
  EXPECT_NE(standard.find(",####,,,,,,D\r\n"), std::string::npos) << standard;
  ASSERT_EQ(mailtool(f, "export MAIL.DAT kept.csv --no-deleted").status, 0);
  std::string kept = f.read("kept.csv");
  EXPECT_NE(kept.find("Smith,John"), std::string::npos);
  // The deleted record is looked for by its 34 x's, the name as it was cut on import.
  EXPECT_EQ(kept.find(std::string(34, 'x')), std::string::npos) << kept;
}

TEST(Mailtool, CheckWarnsOfALengthByteBelow40AndStillCallsTheFileSound) {
  TempFolder f;
  f.write("in.csv", std::string(two_rows) + "Jones,Ann,BOSTON,02134,,\r\n");
  ASSERT_EQ(mailtool(f, "import in.csv M.DAT").status, 0);
  // Record n starts at byte 256 * n because the header fills the first 256 bytes, so record 2 is
  // at 512. Zeroing its 200 text bytes keeps the file size and the fixed fields behind them.
  f.write("M.DAT", f.read("M.DAT").replace(512, 200, std::string(200, '\0')));
  ProcessResult r = mailtool(f, "check M.DAT");
  EXPECT_EQ(r.status, 0) << r.out;
  // All the length bytes of the record are now zero, yet the expected output has a single warning,
  // for the first field, and the status stays 0.
  EXPECT_EQ(r.out,
            "M.DAT: warning: record 2: Last Name has length byte 0 (below 40): the suite reads it "
            "as up to 80 "
            "characters\n"
            "M.DAT: sound, 2 records\n");
}

TEST(Mailtool, StandardInputAndOutputStandForFiles) {
  TempFolder f;
  f.write("in.csv", two_rows);
  ASSERT_EQ(mailtool(f, "import in.csv FILE.DAT").status, 0);
  // With standard output taken by the mail file, the report has to go to standard error; mixed
  // into the output it would spoil the byte comparison with FILE.DAT.
  ProcessResult r = mailtool(f, "import - -", two_rows);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, f.read("FILE.DAT"));
  EXPECT_NE(r.err.find("-: 1 record\n"), std::string::npos)
      << "the report goes to standard error: " << r.err;
  r = mailtool(f, "export - -", f.read("FILE.DAT"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The list read from standard input comes out in the standard columns, with three empty fields
  // between First and City, not in the six columns of the CSV.
  EXPECT_NE(r.out.find("Smith,John,,,,NEW YORK"), std::string::npos) << r.out;
  // FILE.COL comes from the import into a named file. The runs with dashes add neither a column
  // file nor a file called "-".
  EXPECT_EQ(listing(f.path()), (std::set<std::string>{"in.csv", "FILE.DAT", "FILE.COL"}));
}

TEST(Mailtool, KeyFilesSelectionAndProfile) {
  TempFolder f;
  // The image is built in the test process, so these checks do not depend on the import command. B
  // is record 1 and A is record 2, so file order and sorted order differ.
  f.write("MAIL.DAT", mailbuild::mail_file_image({mailbuild::Entry{"B"}, mailbuild::Entry{"A"}}));
  ASSERT_EQ(mailtool(f, "key MAIL.DAT MAIL.KYL --on last").status, 0);
  std::string ky = f.read("MAIL.KYL");
  // Four records of 16 bytes: the header at 0, the two keys at 16 and 32, and at 48 the record
  // that names the mail file. Another 128 bytes follow them.
  ASSERT_EQ(ky.size(), 16u * 4 + 128);
  EXPECT_EQ(ky[16], 2);  // A (record 2) sorts first
  // The explicit length of 9 keeps the closing NUL in the expected string; built from the literal
  // alone it would end before it.
  EXPECT_EQ(ky.substr(48, 9), std::string("MAIL.DAT\0", 9));
  ASSERT_EQ(mailtool(f, "kx MAIL.DAT MAIL.KXL --on last --entry-len 4").status, 0);
  // Here each record takes only the 4 bytes asked for with --entry-len, after a fixed 80 bytes, so
  // two records give 88.
  EXPECT_EQ(f.read("MAIL.KXL").size(), 80u + 2 * 4);
  ASSERT_EQ(mailtool(f, "select MAIL.KYL").status, 0);
  EXPECT_EQ(f.read("TSMAIL.DAT").substr(64, 9), std::string("MAIL.KYL\0", 9));
  // Unlike the commands that refuse an existing output, select writes over TSMAIL.DAT without
  // --force.
  ASSERT_EQ(mailtool(f, "select MAIL.KXL").status, 0) << "select replaces the selection";
  EXPECT_EQ(f.read("TSMAIL.DAT").substr(64, 9), std::string("MAIL.KXL\0", 9));
  // The options come before the file name and use both forms, a value after a blank and a value
  // after an equals sign.
  ASSERT_EQ(mailtool(f, "profile --terminal A --margin=3 --date 1988-01-01 PROFILE1.DAT").status,
            0);
  std::string p = f.read("PROFILE1.DAT");
  ASSERT_EQ(p.size(), 128u);
  EXPECT_EQ(p[9], 'A');
  EXPECT_EQ(p[73], 3);
  // The date is stored low byte first: 142 + 125 * 256 = 32142. The casts matter because char may
  // be signed, and 142 would then be read as a negative number.
  EXPECT_EQ(static_cast<uint8_t>(p[62]) | static_cast<uint8_t>(p[63]) << 8, 32142);
}

TEST(Mailtool, InitMakesAReadyFolderWithTheChosenSelection) {
  TempFolder f;
  f.write("list.csv", "Last,First,Company,Address1,Zip\nSmith,John,Acme,12 Oak Ave,10027\n");
  ProcessResult r = mailtool(f, "init list.csv data");
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing the complete set also catches a temporary file left behind. Without --name the files
  // are called MAIL, and without --select the Last Name key file is chosen.
  EXPECT_EQ(listing(f.path() + "/data"),
            (std::set<std::string>{"MAIL.DAT", "MAIL.COL", "MAIL.KYL", "MAIL.KYC", "MAIL.KYA",
                                   "MAIL.KYZ", "PROFILE1.DAT", "TSMAIL.DAT"}));
  EXPECT_EQ(f.read("data/TSMAIL.DAT").substr(64, 9), std::string("MAIL.KYL\0", 9));
  // This holds when the file is no longer than 640 bytes: the header, one record of 256 bytes, and
  // the 128 bytes at the end.
  EXPECT_EQ(f.read("data/MAIL.DAT"), f.read("data/MAIL.DAT").substr(0, 2 * 256 + 128));
  EXPECT_EQ(f.read("data/PROFILE1.DAT").size(), 128u);
  std::string zip_key = f.read("data/MAIL.KYZ");
  ASSERT_EQ(zip_key.size(), 3u * 16 + 128);
  // The key text starts at 18, two bytes into the first key record at 16. It is made of the ZIP
  // 10027, the first three letters of Smith in capitals, and the first four characters of the
  // address, "12 O".
  EXPECT_EQ(zip_key.substr(18, 12), "10027SMI12 O");
  // The zip key that hears names, from init and from key alike; the other key files as before.
  r = mailtool(f, "init list.csv sound --zip-key sound");
  ASSERT_EQ(r.status, 0) << r.err;
  // In place of the three letters stands S530, the Soundex code of Smith, then the J of John, and
  // blanks fill the key to 14 characters.
  EXPECT_EQ(f.read("sound/MAIL.KYZ").substr(18, 14), "10027S530J    ");
  EXPECT_EQ(f.read("sound/MAIL.KYL"), f.read("data/MAIL.KYL"));
  ASSERT_EQ(mailtool(f, "key data/MAIL.DAT SOUND.KYZ --on zipsound").status, 0);
  // The same key record; the headers differ in their dates (init's key files bear the list's).
  EXPECT_EQ(f.read("SOUND.KYZ").substr(16, 16), f.read("sound/MAIL.KYZ").substr(16, 16));
  // With --select file the selection is the mail file itself instead of a key file, and the name
  // club is put in capitals.
  struct Case {
    const char* args;
    std::string selected;
  } cases[] = {{"--select zip", "MAIL.KYZ"},
               {"--select company", "MAIL.KYC"},
               {"--select address", "MAIL.KYA"},
               {"--select file --name club", "CLUB.DAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The same folder serves every case, so from the second one on it is not empty and init needs
    // --force.
    r = mailtool(f, std::string("init list.csv d ") + c.args + " --force");
    ASSERT_EQ(r.status, 0) << r.err;
    // Taking one byte more than the name covers its closing NUL, so the tail of a longer name
    // would not pass.
    EXPECT_EQ(f.read("d/TSMAIL.DAT").substr(64, c.selected.size() + 1), c.selected + '\0');
    EXPECT_TRUE(exists(f.path() + "/d/" + c.selected));
  }
}

TEST(Mailtool, HelpPerCommandVersionAndWrongCommandLines) {
  TempFolder f;
  ProcessResult r = mailtool(f, "--help");
  EXPECT_EQ(r.status, 0);
  for (const char* name :
       {"init", "import", "export", "key", "kx", "select", "profile", "check", "demo"})
    EXPECT_NE(r.out.find(std::string("  ") + name + " "), std::string::npos) << name;
  // Every help text fits a terminal of 80 columns.
  std::vector<std::string> names = {""};
  // The command names are read from the general help itself, so a new command is covered without a
  // change here. A line indented by more than two blanks yields an empty name, which merely asks
  // for the general help again.
  for (size_t at = r.out.find("\n  "); at != std::string::npos; at = r.out.find("\n  ", at + 1))
    names.push_back(r.out.substr(at + 3, r.out.find(' ', at + 3) - at - 3));
  for (const std::string& name : names) {
    ProcessResult h = mailtool(f, name + " --help");
    EXPECT_EQ(h.status, 0) << name;
    size_t longest = 0;
    // The loop measures each line without its line end; a last line that has none is measured to
    // the end of the text.
    for (size_t at = 0, end; at < h.out.size(); at = end + 1) {
      end = h.out.find('\n', at);
      if (end == std::string::npos) end = h.out.size();
      longest = std::max(longest, end - at);
    }
    EXPECT_LE(longest, 79u) << name;
  }
  // Asking for help wins over running the command: the last form is a complete import with
  // --force, and neither of its files exists.
  for (const char* help :
       {"import --help", "import -h", "help import", "import a b --force --help"}) {
    r = mailtool(f, help);
    EXPECT_EQ(r.status, 0) << help;
    // rfind with position 0 matches only at the start, so the usage line must be the first thing
    // printed.
    EXPECT_EQ(r.out.rfind("usage: mailtool import CSV MAILFILE", 0), 0u) << help << ": " << r.out;
    EXPECT_EQ(r.out.find("mailtool export"), std::string::npos) << "only import's help: " << r.out;
  }
  r = mailtool(f, "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("mailtool (Tessaly suite) ", 0), 0u) << r.out;
  // None of the files named below exists, yet each message is about the command line, so the words
  // and options are judged before a file is opened. An option is reported in the form --name=value
  // even when its value was given after a blank.
  struct Case {
    const char* args;
    const char* message;  // on standard error
  } wrong[] = {
      {"frobnicate", "unknown command frobnicate"},
      {"", "usage: mailtool COMMAND"},
      {"import in.csv", "mailtool import: too few words: expected CSV MAILFILE"},
      {"import a b c", "too many words"},
      {"import a.csv M.DAT --colour blue", "mailtool import: unknown option --colour"},
      {"import a.csv M.DAT --zip-style", "option --zip-style needs a value"},
      {"import a.csv M.DAT --zip-style=mars",
       "--zip-style=mars: unknown value (accepted: us or foreign)"},
      {"export M.DAT o.csv --encoding latin9",
       "--encoding=latin9: unknown value (accepted: utf8 or cp437)"},
      {"key M.DAT M.KYL --on shoe",
       "--on=shoe: unknown value (accepted: last, company, address, zip or zipsound)"},
      {"key M.DAT M.KYL", "--on last|company|address|zip|zipsound is needed"},
      {"init a.csv d --zip-key soundex",
       "--zip-key=soundex: unknown value (accepted: address or sound)"},
      {"profile P.DAT --margin 300", "--margin=300: unknown value (accepted: 0 to 255"},
      {"profile P.DAT --terminal Q", "--terminal=Q: unknown value (accepted: I, H, A or W)"},
      {"init a.csv d --select phone", "--select=phone: unknown value"},
      {"init a.csv d --name TOOLONGNAME", "--name=TOOLONGNAME: unknown value"},
      {"demo d --records 0", "--records=0: unknown value (accepted: 1 to 65534)"},
      {"check M.DAT --force", "unknown option --force"},
  };
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.args);
    r = mailtool(f, c.args);
    // Status 2 marks a wrong command line; a command that is well formed but fails on its files
    // ends with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_TRUE(listing(f.path()).empty()) << "a wrong command line writes nothing";
}

TEST(Mailtool, NothingExistingIsReplacedWithoutForce) {
  TempFolder f;
  f.write("in.csv", two_rows);
  f.write("MAIL.DAT", "precious");
  f.write("REAL.DAT", mailbuild::mail_file_image({mailbuild::Entry{"A"}}));
  mkdir((f.path() + "/busy").c_str(), 0777);
  f.write("busy/note.txt", "mine");
  // Each command here would succeed but for what already exists at its output, so the refusal is
  // the only thing tested. For init and demo a single foreign file in the folder is enough.
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"import in.csv MAIL.DAT", "MAIL.DAT: already exists (--force replaces it)"},
      {"export REAL.DAT in.csv", "in.csv: already exists"},
      {"profile MAIL.DAT", "MAIL.DAT: already exists"},
      {"key REAL.DAT in.csv --on last", "in.csv: already exists"},
      {"init in.csv busy", "busy: the folder is not empty (--force writes into it"},
      {"demo busy --records 5", "busy: the folder is not empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = mailtool(f, c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The contents are checked once after all cases, since a refusal must leave the old file whole,
  // not just report it.
  EXPECT_EQ(f.read("MAIL.DAT"), "precious");
  EXPECT_EQ(f.read("in.csv"), two_rows);
  EXPECT_EQ(listing(f.path() + "/busy"), std::set<std::string>{"note.txt"});
  // The full listing shows that the refused import left no column file and no temporary file
  // either.
  EXPECT_EQ(listing(f.path()), (std::set<std::string>{"in.csv", "MAIL.DAT", "REAL.DAT", "busy"}));
  ASSERT_EQ(mailtool(f, "import in.csv MAIL.DAT --force").status, 0);
  EXPECT_EQ(f.read("MAIL.DAT").size(), 2u * 256 + 128);
  ASSERT_EQ(mailtool(f, "init in.csv busy --force").status, 0);
  // With --force init adds its files to the folder and does not clear it, so files it does not
  // write stay.
  EXPECT_EQ(f.read("busy/note.txt"), "mine");
  EXPECT_TRUE(exists(f.path() + "/busy/MAIL.KYZ"));
  // The undo journal of a list replaced is set aside, never over a file.
  f.write("busy/MAIL.UND", "old passes");
  f.write("busy/MAIL.UND.old", "older passes");
  // MAIL.UND.old is taken, so the journal moves on to the next free name, MAIL.UND.old2. The
  // journal may hold the only copy of earlier passes, so neither older file may be lost.
  ProcessResult again = mailtool(f, "init in.csv busy --force");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(
      again.err,
      "mailtool: busy/MAIL.UND: the undo journal of the list replaced is now busy/MAIL.UND.old2\n");
  EXPECT_EQ(f.read("busy/MAIL.UND.old2"), "old passes");
  EXPECT_EQ(f.read("busy/MAIL.UND.old"), "older passes");
  f.write("MAIL.UND", "passes");
  ASSERT_EQ(mailtool(f, "import in.csv MAIL.DAT --force").status, 0);
  // In this folder no older journal was set aside yet, so the plain .old name is used. The next
  // check shows that the journal was moved, not copied.
  EXPECT_EQ(f.read("MAIL.UND.old"), "passes");
  EXPECT_FALSE(exists(f.path() + "/MAIL.UND"));
  f.write("mail.und", "lower-case passes");  // the journal as the host may name it
  ASSERT_EQ(mailtool(f, "import in.csv MAIL.DAT --force").status, 0);
  // The journal is found whatever the case of its name, and .old is added to the name as found, so
  // MAIL.UND.old from the step before stays apart.
  EXPECT_EQ(f.read("mail.und.old"), "lower-case passes");
  // A hard link is written through, so both names keep the new list.
  ASSERT_EQ(link((f.path() + "/MAIL.DAT").c_str(), (f.path() + "/LINKED.DAT").c_str()), 0);
  // Were the new list put in place by renaming, LINKED.DAT would become a separate file and
  // MAIL.DAT would keep the old bytes. Another date is given because an identical list would hide
  // that.
  ASSERT_EQ(mailtool(f, "import in.csv LINKED.DAT --force --date 1990-01-01").status, 0);
  EXPECT_EQ(f.read("MAIL.DAT"), f.read("LINKED.DAT"));
}

// --force replaces an existing file, never the command's own input under any name: written
// over, the list (or the CSV) would be lost for the output made from it.
TEST(Mailtool, NoOutputReplacesTheCommandsInput) {
  TempFolder f;
  f.write("in.csv", two_rows);
  const std::string list = mailbuild::mail_file_image({mailbuild::Entry{"A"}});
  f.write("MAIL.DAT", list);
  ASSERT_EQ(symlink("MAIL.DAT", (f.path() + "/SYM.CSV").c_str()), 0);
  ASSERT_EQ(link((f.path() + "/MAIL.DAT").c_str(), (f.path() + "/HARD.DAT").c_str()), 0);
  // Each pair is a command line and the output name the message must repeat. The symbolic link,
  // the hard link and the ./ path all lead to the input under another name, so comparing the names
  // as text would miss them.
  const char* cases[][2] = {
      {"export MAIL.DAT MAIL.DAT --force", "MAIL.DAT"},
      {"export MAIL.DAT SYM.CSV --force", "SYM.CSV"},
      {"export MAIL.DAT ./HARD.DAT --force", "./HARD.DAT"},
      {"key MAIL.DAT MAIL.DAT --on last --force", "MAIL.DAT"},
      {"import in.csv in.csv --force", "in.csv"},
  };
  for (const auto& [args, target] : cases) {
    SCOPED_TRACE(args);
    ProcessResult r = mailtool(f, args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(std::string(target) + ": is an input of this command; not written over"),
              std::string::npos)
        << r.err;
    // The list is binary, and EXPECT_TRUE on the comparison keeps its bytes out of a failure
    // message.
    EXPECT_TRUE(f.read("MAIL.DAT") == list);
    EXPECT_EQ(f.read("in.csv"), two_rows);
  }
  EXPECT_EQ(listing(f.path()),
            (std::set<std::string>{"in.csv", "MAIL.DAT", "SYM.CSV", "HARD.DAT"}));
  // in.csv was an input of an earlier command but not of this one, so --force replaces it.
  EXPECT_EQ(mailtool(f, "export MAIL.DAT in.csv --force").status, 0);  // another file: replaced
}

// Each bad input: one message naming the file and the reason, status 1, nothing written.
TEST(Mailtool, BadInputIsRefusedWithOneMessageAndNothingLeftBehind) {
  // A sound record file of 16-byte records holding no key: a key file, not a mail file.
  const std::string key_file =
      std::string("\0\x10\0\x01\0", 5) + std::string(11, ' ') + std::string(128, '\x1a');
  // A case without a file uses what each test folder holds anyway, the folder sub with x.txt in
  // it. The import to /dev/full needs --force because the device already exists; without it the
  // refusal would come before any write.
  struct Case {
    const char* name;
    const char* file;  // written with the text below (nullptr: none)
    std::string text;
    const char* args;
    const char* message;  // on standard error, after "mailtool: "
  } cases[] = {
      {"empty file", "empty.csv", "", "import empty.csv M.DAT",
       "empty.csv: the file is empty; a header line"},
      {"only blank lines", "in.csv", "\r\n\n\r\n", "import in.csv M.DAT",
       "in.csv: the file is empty"},
      {"no known column", "in.csv", "Age,Height\n1,2\n", "import in.csv M.DAT",
       "in.csv: line 1: the header line names no known column"},
      {"too many fields", "in.csv", "Last,First\nA,B\nC,D,E\nF,G\nH,I,J,K\n", "import in.csv M.DAT",
       "in.csv: lines 3, 5: not 2 fields as in the header; nothing imported"},
      {"too few fields", "in.csv", "Last,First\nA\n", "import in.csv M.DAT",
       "in.csv: line 2: not 2 fields"},
      {"unterminated quote", "in.csv", "Last,City\nA,\"Boston\nB,Rome\n", "import in.csv M.DAT",
       "in.csv: line 2: a quoted field is not closed before the end of the file"},
      {"unreadable date", "in.csv", "Last,Date\nA,someday\n", "import in.csv M.DAT",
       "in.csv: line 2: unreadable date \"someday\""},
      {"missing file", nullptr, "", "import nothere.csv M.DAT",
       "nothere.csv: No such file or directory"},
      {"a folder for a file", nullptr, "", "import sub M.DAT", "sub: Is a directory"},
      {"a folder as the output", "in.csv", "Last\nA\n", "import in.csv sub", "sub: Is a directory"},
      {"a file for a folder", "in.csv", "Last\nA\n", "init in.csv in.csv",
       "in.csv: Not a directory"},
      {"a missing folder of the output", "in.csv", "Last\nA\n", "import in.csv nowhere/M.DAT",
       "nowhere/M.DAT: No such file or directory"},
      {"a full device", "in.csv", "Last\nA\n", "import in.csv /dev/full --force",
       "/dev/full: No space left on device"},
      // A folder no one may create files in, root included (the reason depends on the mount).
      {"an unwritable folder", "in.csv", "Last\nA\n", "import in.csv /sys/M.DAT", "/sys/M.DAT: "},
      {"an unwritable folder for init", "in.csv", "Last\nA\n", "init in.csv /sys/newdir",
       "/sys/newdir: "},
      {"not a mail file", nullptr, "", "export sub/x.txt o.csv", "sub/x.txt: not a mail file"},
      {"a mail file from a folder", nullptr, "", "check sub", "sub: Is a directory"},
      {"a file for the selection's folder", "in.csv", "Last\nA\n", "select M.KYL --dir in.csv",
       "in.csv: Not a directory"},
      {"a missing folder for the selection", nullptr, "", "select M.KYL --dir nowhere",
       "nowhere: No such file or directory"},
      // Not a record file at all, and a key file beside the list's journal: neither has Selection
      // Codes.
      {"undo of a text file", nullptr, "", "undo sub/x.txt", "sub/x.txt: not a mail file"},
      {"undo of a key file", "M.KYL", key_file, "undo M.KYL", "M.KYL: not a mail file"},
      {"init of a bad CSV", "in.csv", "Last,First\nA\n", "init in.csv newdir",
       "in.csv: line 2: not 2 fields"},
  };
  // Each case gets a fresh folder, so what one command leaves behind cannot hide in the next one's
  // listing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    if (c.file) f.write(c.file, c.text);
    mkdir((f.path() + "/sub").c_str(), 0777);
    f.write("sub/x.txt", "hello");
    // The listing is taken after the case's own files are made, so any difference afterwards comes
    // from the command.
    std::set<std::string> before = listing(f.path());
    ProcessResult r = mailtool(f, c.args);
    EXPECT_EQ(r.status, 1);
    // Only the start is compared, because some reasons depend on the system; the cases under /sys
    // end right after the file name.
    EXPECT_EQ(r.err.rfind(std::string("mailtool: ") + c.message, 0), 0u) << r.err;
    // One line end means one message, so a failure must not be reported a second time on its way
    // out.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // For the init of a bad CSV this also shows that newdir is not made before the rows have been
    // accepted.
    EXPECT_EQ(listing(f.path()), before);
    // listing does not go into subfolders, so sub needs a check of its own.
    EXPECT_EQ(listing(f.path() + "/sub"), std::set<std::string>{"x.txt"});
  }
}

// Without the rights to a folder. Root has them everywhere, so as root mailtool runs as the
// user nobody (setpriv), which may read the folder but not write into it.
TEST(Mailtool, AFolderWithoutWriteRightsIsNamedWithTheReason) {
  TempFolder f;
  // The other user needs to enter this folder and read in it; group and others get no right to
  // write.
  chmod(f.path().c_str(), 0755);
  f.write("in.csv", "Last\nA\n");
  mkdir((f.path() + "/locked").c_str(), 0555);
  std::vector<std::string> as_user = {tool};
  if (geteuid() == 0) {
    as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", tool};
    std::vector<std::string> version = as_user;
    version.push_back("--version");
    // Running --version first tells whether the switch of user works here at all. If setpriv is
    // missing or refused, the test is skipped instead of failing for a reason that has nothing to
    // do with mailtool.
    ProcessResult probe = testsupport::run_process(version);
    if (probe.status != 0) GTEST_SKIP() << "cannot run mailtool as another user: " << probe.err;
  }
  // This list is made under the test's own user, as the input of the export and key cases; the
  // mode set next lets the other user read it.
  ASSERT_EQ(mailtool(f, "import in.csv M.DAT").status, 0);
  chmod((f.path() + "/M.DAT").c_str(), 0644);
  const char* cases[][2] = {
      {"import in.csv locked/M.DAT", "locked/M.DAT"},
      {"init in.csv locked/data", "locked/data"},
      {"export M.DAT locked/out.csv", "locked/out.csv"},
      {"key M.DAT locked/M.KYL --on last", "locked/M.KYL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    std::vector<std::string> argv = as_user;
    // The words follow the prefix in as_user, so the same loop runs the tool directly or through
    // setpriv.
    for (const std::string& w : words(c[0])) argv.push_back(w);
    ProcessResult r = testsupport::run_process(argv, "", f.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("mailtool: ") + c[1] + ": Permission denied\n");
    EXPECT_TRUE(listing(f.path() + "/locked").empty());
  }
  chmod((f.path() + "/locked").c_str(), 0755);
}

TEST(Mailtool, ImportWarnsOfWhatItLeftOutOrReadDifferently) {
  // The counts are of values, not characters: in the case of characters the PC lacks, the second
  // name has two of them but adds one to the count. Under no name, "chess" and " go " make two
  // values, while the empty fourth column gives no warning.
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> warnings;  // each once, in this order
    // It shows which value won: where "last name" repeats Last, the A of the first column is
    // stored and not the C.
    std::string first_last;             // the first record's Last Name as stored
  } cases[] = {
      {"unknown columns named once",
       "Last,Age,Height,Age\nA,x,y,z\nB,x,y,z\n",
       {"line 1: columns left out (not known; --map COLUMN=FIELD keeps one): Age, Height, Age"},
       "A"},
      {"a column named twice",
       "Last,First,last name\nA,B,C\n",
       {"line 1: column last name is left out: Last fills Last already (--map COLUMN=FIELD puts it "
        "elsewhere)"},
       "A"},
      {"semicolons",
       "Last;First;City\n\"Smith; Jr\";John;Rome\n",
       {"line 1: the fields are separated by semicolons"},
       "Smith; Jr"},
      {"tabs", "Last\tFirst\nSmith\tJohn\n", {"line 1: the fields are separated by tabs"}, "Smith"},
      {"Windows-1252 from line 3",
       "Last\nAbel\nM\xfcller\nN\xe9ron\n",
       {"line 3: the text is not UTF-8; lines like it are read as Windows-1252"},
       "Abel"},
      {"characters the PC lacks",
       "Last\n\xe2\x82\xac\n\xc5\x81od\xc5\xba\n",
       {"Last: 2 values with characters the PC character set lacks made ?, first at line 2"},
       "?"},
      {"a byte-order mark", "\xEF\xBB\xBFLast\nA\n", {}, "A"},
      // A column without a name is no fault while it is empty (spreadsheets add them), but
      // what it holds is left out, and said.
      {"values under no name",
       "Last,,First,\nA,chess,B,\nC,,D,\nE, go ,F,\n",
       {"column 2 (no name): 2 values left out (the header line names no column there), first at "
        "line 2"},
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder f;
    f.write("in.csv", c.csv);
    ProcessResult r = mailtool(f, "import in.csv M.DAT");
    ASSERT_EQ(r.status, 0) << r.err;
    // Joined in order and compared as a whole, the warnings must be complete and nothing may be
    // added. The case of the byte-order mark has none, so standard error must be empty.
    std::string expected;
    for (const std::string& w : c.warnings) expected += "mailtool: in.csv: " + w + "\n";
    EXPECT_EQ(r.err, expected);
    std::string mail = f.read("M.DAT");
    // The first record ends at byte 512. The test has to stop here if the file is shorter, since
    // unpacking would read past its end.
    ASSERT_GE(mail.size(), 512u);
    EXPECT_EQ(mailbuild::unpack_record(reinterpret_cast<const uint8_t*>(mail.data()) + 256).last,
              c.first_last);
  }
}

TEST(Mailtool, SkipBadRowsImportsTheRestAndNamesEachRowLeftOut) {
  TempFolder f;
  f.write("in.csv", "Last,First\nA,B\nC,D,E\nF,G\n\"H\nI\",J,K\n");
  ProcessResult r = mailtool(f, "import in.csv M.DAT --skip-bad-rows");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "mailtool: in.csv: rows left out (not 2 fields as in the header): lines 3, 5\n");
  // Two of the four rows have two fields, A,B and F,G, so the file holds the header and two
  // records.
  EXPECT_EQ(f.read("M.DAT").size(), 3u * 256 + 128);
}

TEST(Mailtool, DemoFolderHoldsAWholeSuiteSettingAndItsMarker) {
  TempFolder f;
  ASSERT_EQ(mailtool(f, "demo demo --records 500").status, 0);
  for (const char* name : {"PROFILE1.DAT", "TSMAIL.DAT", "DEMO.DAT", "DEMO.KYL", "DEMO.KYC",
                           "DEMO.KYA", "DEMO.KYZ", "DEMO.KXL", "DEMO.TXT", ".tessaly-demo"})
    EXPECT_FALSE(f.read(std::string("demo/") + name).empty()) << name;
  // The header takes a record's space of its own, so 500 records make 501 * 256 bytes before the
  // last 128.
  EXPECT_EQ(f.read("demo/DEMO.DAT").size(), 501u * 256 + 128);
}

}  // namespace
