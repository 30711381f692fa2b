// The interpreter's command lines over small folders: the folder before and after and what it
// printed; names that a shell would act on taken as names; its program path and the shell path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host/test_backend.h"
#include "tests/pc/command_test_util.h"

namespace {

using cmdtest::folder_text;
using cmdtest::lay_out;
using cmdtest::run_tail;

struct Case {
  const char* before;
  const char* tail;
  const char* keys;  // typed at the command's questions
  const char* after;
  const char* printed;
};

const char* const none = "";
const char* const copied1 = "        1 File(s) copied\n";

void check(const Case& c) {
  pc::TestMachine m;
  lay_out(m, c.before);
  m.type(c.keys);
  EXPECT_EQ(run_tail(m, c.tail), c.printed) << c.tail << " over " << c.before;
  EXPECT_EQ(folder_text(m), c.after) << c.tail << " over " << c.before;
  EXPECT_TRUE(m.backend.exec_log.empty()) << c.tail;
}

TEST(Command, CopyLines) {
  const Case cases[] = {
      {"a.txt=A", "/ccopy a.txt b.txt", none, "a.txt=A b.txt=A", copied1},
      {"a.txt=A", " /C COPY A.TXT b", none, "a.txt=A b=A", copied1},
      {"a.txt=A", "/ccopy a.txt A.TXT", none, "a.txt=A",
       "File cannot be copied onto itself\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy a.txt .\\a.txt", none, "a.txt=A",
       "File cannot be copied onto itself\n        0 File(s) copied\n"},
      {"a.txt=A sub/", "/ccopy a.txt sub", none, "a.txt=A sub/ sub/a.txt=A", copied1},
      {"a.txt=A sub/", "/ccopy a.txt SUB\\", none, "a.txt=A sub/ sub/a.txt=A", copied1},
      {"sub/ sub/x=X", "/ccopy sub\\x", none, "sub/ sub/x=X x=X", copied1},
      {"a.txt=A b.TXT=B c.doc=C .h.txt=H sub/", "/ccopy *.txt sub", none,
       ".h.txt=H a.txt=A b.TXT=B c.doc=C sub/ sub/a.txt=A sub/b.TXT=B",
       "a.txt\nb.TXT\n        2 File(s) copied\n"},
      {"sub/ sub/p=P sub/q=Q", "/ccopy sub", none, "p=P q=Q sub/ sub/p=P sub/q=Q",
       "p\nq\n        2 File(s) copied\n"},
      {"a.txt=A b.txt=B", "/ccopy *.txt all.txt", none, "a.txt=A b.txt=B",
       "Several files copy only to a drive or folder\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy *.doc sub", none, "a.txt=A",
       "File not found\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy b.txt c.txt", none, "a.txt=A",
       "File not found\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy a.txt nosuch\\b.txt", none, "a.txt=A",
       "Path not found\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy nosuch\\a.txt b", none, "a.txt=A",
       "Path not found\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy a.txt B:", none, "a.txt=A",
       "Invalid drive specification\n        0 File(s) copied\n"},
      {"a.txt=A", "/ccopy", none, "a.txt=A", "Required parameter missing\n"},
      {"a.txt=A", "/ccopy a b c", none, "a.txt=A", "Too many parameters\n"},
      // An existing different file is replaced only when the user says so.
      {"a.txt=A b.txt=B", "/ccopy a.txt b.txt", "y", "a.txt=A b.txt=A",
       "Overwrite b.txt (Yes/No/All)?Y\n        1 File(s) copied\n"},
      {"a.txt=A b.txt=B", "/ccopy a.txt B.TXT", "xn", "a.txt=A b.txt=B",
       "Overwrite B.TXT (Yes/No/All)?N\n        0 File(s) copied\n"},
      {"a=1 b=2 sub/ sub/A=old sub/b=old", "/ccopy ? sub", "a", "a=1 b=2 sub/ sub/A=1 sub/b=2",
       "a\nOverwrite a (Yes/No/All)?A\nb\n        2 File(s) copied\n"},
      {"a=1 b=2 sub/ sub/a=old sub/b=old", "/ccopy ? sub", "ny", "a=1 b=2 sub/ sub/a=old sub/b=2",
       "a\nOverwrite a (Yes/No/All)?N\nb\nOverwrite b (Yes/No/All)?Y\n        1 File(s) copied\n"},
      {"a.txt=A sub/ sub/a.txt/", "/ccopy a.txt sub", none, "a.txt=A sub/ sub/a.txt/",
       "Access denied\n        0 File(s) copied\n"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Command, DeleteLines) {
  const Case cases[] = {
      {"a.txt=A b.txt=B", "/cdel a.txt", none, "b.txt=B", none},
      {"a.txt=A b.TXT=B c.doc=C .x.txt=X sub.txt/", "/cdel *.txt", none,
       ".x.txt=X c.doc=C sub.txt/", none},
      {"a.txt=A", "/cERASE A.TXT", none, "", none},
      {"a.txt=A", "/cdel b.txt", none, "a.txt=A", "File not found\n"},
      {"a.txt=A", "/cdel nosuch\\a.txt", none, "a.txt=A", "Path not found\n"},
      {"a.txt=A", "/cdel", none, "a.txt=A", "Required parameter missing\n"},
      {"a.txt=A", "/cdel b:a.txt", none, "a.txt=A", "Invalid drive specification\n"},
      // Every file: asked first, a typed line that starts with Y or N.
      {"a.txt=A b=B .h=H sub/", "/cdel *.*", "n\r", ".h=H a.txt=A b=B sub/",
       "Are you sure (Y/N)? n\n"},
      {"a.txt=A b=B .h=H sub/", "/cdel *.*", "x\r yes\r", ".h=H sub/",
       "Are you sure (Y/N)? x\nAre you sure (Y/N)?  yes\n"},
      {"sub/ sub/p=P sub/q=Q", "/cdel sub", "Y\r", "sub/", "Are you sure (Y/N)? Y\n"},
      {"a=A b.c=B", "/cdel *", none, "b.c=B", none},
  };
  for (const Case& c : cases) check(c);
}

TEST(Command, RenameLines) {
  const char* const dup = "Duplicate file name or File not found\n";
  const Case cases[] = {
      {"a.txt=A", "/cren a.txt c.txt", none, "c.txt=A", none},
      {"a.txt=A", "/cRENAME A.TXT c.txt", none, "c.txt=A", none},
      {"a.txt=A b.txt=B", "/cren a.txt b.txt", none, "a.txt=A b.txt=B", dup},
      {"a.txt=A b.txt=B", "/cren a.txt B.TXT", none, "a.txt=A b.txt=B", dup},
      {"a.txt=A", "/cren a.txt A.TXT", none, "A.TXT=A", none},
      {"a.txt=A", "/cren x.txt y.txt", none, "a.txt=A", dup},
      {"a.txt=A sub/", "/cren a.txt sub\\b.txt", none, "a.txt=A sub/", "Invalid parameter\n"},
      {"a.txt=A", "/cren a.txt c:b.txt", none, "a.txt=A", "Invalid parameter\n"},
      {"sub/", "/cren sub other", none, "sub/", dup},
      {"a.txt=A", "/cren a.txt", none, "a.txt=A", "Required parameter missing\n"},
      {"a.txt=A b.txt=B c.doc=C", "/cren *.txt *.bak", none, "a.bak=A b.bak=B c.doc=C", none},
      {"ab.txt=A cd.txt=B", "/cren ??.txt ?x.*", none, "ax.txt=A cx.txt=B", none},
      {"a.txt=A b.txt=B", "/cren *.txt one.txt", none, "b.txt=B one.txt=A", dup},
      // A name that starts with '.' would hide the file from every listing.
      {"a.txt=A", "/cren a.txt .hidden", none, "a.txt=A", dup},
      {"a.txt=A", "/cren a.txt ...", none, "a.txt=A", dup},
      {"a.txt=A b.doc=B", "/cren *.txt .*", none, "a.txt=A b.doc=B", dup},
  };
  for (const Case& c : cases) check(c);
}

// Names that a shell would read as commands, redirections or options are copied, renamed and
// erased as names; nothing is run and nothing else appears.
TEST(Command, NamesAreData) {
  const char* const names[] = {"$(id>PWNED)", "`id>PWNED`", "a;id>PWNED", "x|id>PWNED", "<in",
                               ">out",        "-rf",        "a&b",        "'q'",        "*"};
  for (const char* raw : names) {
    std::string name = raw;
    bool wild = name == "*";
    pc::TestMachine m;
    if (!wild) m.write_file(name, "N");
    m.write_file("keep", "K");
    std::string copy = wild ? "x" : name + ".bak";
    run_tail(m, "/ccopy keep " + copy);
    EXPECT_EQ(m.read_file(copy), "K") << name;
    if (!wild) {
      run_tail(m, "/cren " + copy + " " + name + "2");
      EXPECT_EQ(m.read_file(name + "2"), "K") << name;
      run_tail(m, "/cdel " + name);
      EXPECT_FALSE(m.file_exists(name)) << name;
    }
    EXPECT_TRUE(m.backend.exec_log.empty()) << name;
    EXPECT_FALSE(m.file_exists("PWNED")) << name;
    EXPECT_FALSE(m.file_exists("in") || m.file_exists("out") || m.file_exists("id")) << name;
    EXPECT_EQ(m.read_file("keep"), "K") << name;
  }
}

TEST(Command, QuotesKeepBlanksInANameAndGoAway) {
  pc::TestMachine m;
  m.write_file("my file", "M");
  EXPECT_EQ(run_tail(m, "/ccopy \"my file\" \"your\"\" file\""), "        1 File(s) copied\n");
  EXPECT_EQ(m.read_file("your file"), "M");
  EXPECT_TRUE(m.backend.exec_log.empty());
}

// A double quote opens a quoted part only where a name starts and a closing quote follows;
// anywhere else it is a character of the name, so the file acted on is the one typed.
TEST(Command, AQuoteInsideANameIsPartOfIt) {
  const Case cases[] = {
      {"a\"b.txt=Q ab.txt=A", "/cdel a\"b.txt", none, "ab.txt=A", none},
      {"a\"b.txt=Q ab.txt=A", "/cren a\"b.txt q\"x", none, "ab.txt=A q\"x=Q", none},
      {"ab.txt=A", "/cdel \"ab.txt", none, "ab.txt=A", "File not found\n"},
      {"ab.txt=A", "/ccopy ab.txt x\"", none, "ab.txt=A x\"=A", copied1},
      {"ab.txt=A", "/ccopy \"ab.txt\" \"b c\"", none, "ab.txt=A b c=A", copied1},
  };
  for (const Case& c : cases) check(c);
}

// Ctrl-C at a question stops the command, never the program that started the interpreter.
TEST(Command, CtrlCAtAQuestionStopsOnlyTheCommand) {
  for (const char* tail : {"/cdel *.*", "/ccopy a b"}) {
    pc::TestMachine m;
    m.write_file("a", "A");
    m.write_file("b", "B");
    m.press(pc::key::ctrl_c);
    int status = -1;
    std::string printed = run_tail(m, tail, &status);
    EXPECT_EQ(status, 0) << tail;
    EXPECT_NE(printed.find("^C\n"), std::string::npos) << tail << printed;
    EXPECT_EQ(m.read_file("a") + m.read_file("b"), "AB") << tail;
  }
}

TEST(Command, ProgramPathOnEveryMappedDrive) {
  pc::TestMachine m;
  std::string d = m.folder() + "/d";
  ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
  pc::Settings s;
  s.drives = "D=" + d;
  pc::machine_reset(s);
  for (const char* program :
       {"\\command.com", "/COMMAND.COM", "C:\\Command.Com", "c:/command.com", "D:\\COMMAND.COM"}) {
    m.backend.teletype_log.clear();
    EXPECT_EQ(pc::dos_exec(program, "/cdir"), 0) << program;
    EXPECT_EQ(m.backend.teletype_log.rfind(" Volume in drive C has no label\r\n", 0), 0u)
        << program;
    int h = pc::dos_open(program, pc::open_read);
    EXPECT_GE(h, 5) << program;
    char byte;
    EXPECT_EQ(pc::dos_read(h, &byte, 1), 0) << program;
    EXPECT_EQ(pc::dos_close(h), 0);
  }
  EXPECT_EQ(pc::dos_exec("B:\\command.com", "/cdir"), -pc::err_invalid_drive);
  EXPECT_EQ(pc::dos_open("B:\\COMMAND.COM", pc::open_read), -pc::err_invalid_drive);
  EXPECT_EQ(pc::dos_open("\\COMMAND.COM", pc::open_write), -pc::err_access_denied);
  // Only the root's name is the interpreter; a host file of that name elsewhere is not run.
  m.write_file("command.com", "#!/bin/sh\n");
  EXPECT_EQ(pc::dos_exec("command.com", "/cdir"), -pc::err_file_not_found);
  EXPECT_EQ(pc::dos_exec("sub\\command.com", "/cdir"), -pc::err_file_not_found);
  EXPECT_TRUE(m.backend.exec_log.empty());
}

// The command word alone chooses: a built-in in any case, switches glued or not; any other
// line goes to the shell as typed, and its exit code is the return code.
TEST(Command, CommandWordChoosesBuiltInOrShell) {
  struct Shell {
    const char* tail;
    const char* line;  // given to /bin/sh -c, or nullptr for a built-in / nothing
  };
  const Shell cases[] = {
      {"/cDiR/w/p", nullptr},
      {"/cdir", nullptr},
      {"/c  dir  /W", nullptr},
      {"/cecho hi > out; ls", "echo hi > out; ls"},
      {"/c  ls -l", "ls -l"},
      {"/cdirx", "dirx"},
      {"/cdir.exe", "dir.exe"},
      {"/ccopy.bat a b", "copy.bat a b"},
      {"/cX:", "X:"},
      {"/c", nullptr},
      {"/c   ", nullptr},
      {"dir", nullptr},
      {"", nullptr},
  };
  for (const Shell& c : cases) {
    pc::TestMachine m;
    m.backend.child_result = 4;
    std::string printed = run_tail(m, c.tail);
    if (c.line) {
      ASSERT_EQ(m.backend.exec_log.size(), 1u) << c.tail;
      EXPECT_EQ(m.backend.exec_log[0], (std::vector<std::string>{"/bin/sh", "-c", c.line}))
          << c.tail;
      EXPECT_EQ(pc::dos_return_code(), 4) << c.tail;
    } else {
      EXPECT_TRUE(m.backend.exec_log.empty()) << c.tail;
      EXPECT_EQ(pc::dos_return_code(), 0) << c.tail;
    }
  }
}

}  // namespace
