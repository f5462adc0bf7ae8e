/*
 * Tests the file and line helpers. They cover splitting lines and joining them with CRLF, reading
 * comma-separated fields, and writing a file atomically. They also cover finding paths in the
 * program folder regardless of case, filling that folder from installation data, taking the --home
 * argument, and answering dialogs from a script. The atomic-write cases count exactly one entry
 * left in the folder, so no temporary file survives either a success or a failure.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include "base/program_folder.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// A CR, an LF or a CRLF ends a line. A final line end adds no empty line, an empty line between
// two ends is kept, and empty text gives no lines. Joining ends every line with CRLF, the last one
// included.
TEST(Lines, AcceptCrLfLfAndCr) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\rb\r"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitLines(""), V{});
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(FieldReader, CommasLineEndsQuotesAndBlanks) {
  // Fields lose their surrounding blanks and end at a comma or a line end, and quotes keep a comma
  // inside a field. Text after a closing quote, as in "q"tail, is dropped. ReadLine takes the rest
  // of a line whole. Past the end, both reads give nullopt.
  FieldReader in("  Name One , 12.5,\"a, quoted\"  ,x\r\nlast line\n\"q\"tail,7\n,\n");
  EXPECT_EQ(in.ReadField(), "Name One");
  EXPECT_EQ(in.ReadNumber(), 12.5);
  EXPECT_EQ(in.ReadField(), "a, quoted");
  EXPECT_EQ(in.ReadField(), "x");
  EXPECT_EQ(in.ReadLine(), "last line");
  EXPECT_EQ(in.ReadField(), "q");
  EXPECT_EQ(in.ReadField(), "7");
  EXPECT_EQ(in.ReadField(), "");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadField(), std::nullopt);
  EXPECT_EQ(in.ReadLine(), std::nullopt);
}

TEST(AtomicWrite, ReplacesTheFile) {
  TempDir dir;
  std::string path = dir.Path("a.txt");
  ASSERT_EQ(WriteLinesAtomic(path, {"one"}), "");
  ASSERT_EQ(WriteLinesAtomic(path, {"two", "three"}), "");
  EXPECT_EQ(ReadFileBytes(path), "two\r\nthree\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 1) << "no temporary left";
}

// A write that fails half way (the file size limit is hit) leaves the old
// file as it was and no temporary file behind.
TEST(AtomicWrite, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.Path("keep.txt");
  ASSERT_EQ(WriteFileAtomic(path, "old contents\r\n"), "");
  // Only the child gets the 4096-byte size limit. With SIGXFSZ ignored, the 100000-byte write
  // fails with an error instead of killing the child. The child exits 3 when the write reports its
  // failure and 0 when it claims success. _exit keeps the child from running the test framework's
  // teardown.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string big(100000, 'x');
    _exit(WriteFileAtomic(path, big).empty() ? 0 : 3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the write must report its failure";
  EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()), {}), 1);
}

TEST(AtomicWrite, MissingFolderIsReported) { EXPECT_NE(WriteFileAtomic("/nonexistent-folder/x.txt", "x"), ""); }

// Each path component is matched to an existing entry regardless of case, and backslashes, a
// leading one included, count as folder separators. A name with no match keeps its own spelling
// under the matched folder.
TEST(ProgramFolder, LooksUpNamesWithoutCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("TEXT"));
  ASSERT_EQ(WriteFileAtomic(dir.Path("TEXT/Help3.txt"), "x"), "");
  ProgramFolder folder(dir.Root());
  EXPECT_EQ(folder.Path("text/HELP3.TXT"), dir.Path("TEXT/Help3.txt"));
  EXPECT_EQ(folder.Path("\\TEXT\\help3.txt"), dir.Path("TEXT/Help3.txt"));
  EXPECT_EQ(folder.Path("\\LXCURDAT.QVX"), dir.Path("LXCURDAT.QVX"));
  EXPECT_EQ(folder.Path("text/new.txt"), dir.Path("TEXT/new.txt"));
}

// Installation files missing from the home are copied in; a file the home already has is left as
// it is.
TEST(ProgramFolder, PopulatedFromInstallationDataWithoutOverwriting) {
  TempDir src, home;
  std::filesystem::create_directories(src.Path("TEXT"));
  ASSERT_EQ(WriteFileAtomic(src.Path("TEXT/a.txt"), "install"), "");
  ASSERT_EQ(WriteFileAtomic(src.Path("pref"), "install"), "");
  ASSERT_EQ(WriteFileAtomic(home.Path("pref"), "mine"), "");
  EXPECT_EQ(PopulateProgramFolder(home.Root(), src.Root()), "");
  EXPECT_EQ(ReadFileBytes(home.Path("TEXT/a.txt")), "install");
  EXPECT_EQ(ReadFileBytes(home.Path("pref")), "mine");
}

// Both the "--home value" pair and the "--home=value" form are removed from the arguments, and the
// value is returned.
TEST(ProgramFolder, HomeArgument) {
  std::vector<std::string> args{"show", "--home", "/tmp/x", "f.qvx"};
  EXPECT_EQ(TakeHomeArgument(args), "/tmp/x");
  EXPECT_EQ(args, (std::vector<std::string>{"show", "f.qvx"}));
  args = {"--home=/y"};
  EXPECT_EQ(TakeHomeArgument(args), "/y");
  EXPECT_TRUE(args.empty());
}

// Expectations are used up in order. A message needs no expectation and is only recorded. A
// question asked after the script is used up throws UnexpectedDialog.
TEST(ScriptedDialogs, AnswersInOrderAndFailsOnTheUnexpected) {
  ScriptedDialogs d;
  d.ExpectQuestion("Quit", Answer::No);
  d.ExpectInput("Name", std::nullopt);
  d.Message("hello", "T");
  EXPECT_EQ(d.Question("Quit Lobrix ?", "", QuestionButtons::YesNo, Answer::Yes), Answer::No);
  EXPECT_EQ(d.Input("Name?", "", "x"), std::nullopt);
  EXPECT_TRUE(d.AllAnswered());
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"hello"});
  EXPECT_THROW(d.Question("Again?", "", QuestionButtons::YesNo, Answer::Yes), UnexpectedDialog);
}

}  // namespace
}  // namespace lobrix
